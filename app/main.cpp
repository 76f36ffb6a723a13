// element-run: the game's executable. Picks the backend, loads the first scene and runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "AnalyticsReport.h"
#include "Bot.h"
#include "ContentCheck.h"
#include "DifficultyCurve.h"
#include "ExitCode.h"
#include "LevelReport.h"
#include "Options.h"
#include "RunRecording.h"
#include "TemporaryFolder.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ContentFingerprint.h"
#include "engine/assets/ProgramModules.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/InputRecording.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/PlatformSetUp.h"
#include "engine/platform/ProgramEnd.h"
#include "engine/platform/ProgramFolder.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/SdlBackend.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/StorageError.h"
#include "game/EndlessLevelsProvider.h"
#include "game/SLS.h"
#include "game/SaveLoadData.h"
#include "game/SceneLevelsProvider.h"
#include "ui/DebugOverlays.h"

namespace {

// --content, else the content installed beside the program (bin/../share/element-run, found from
// the program's own location so a moved or packaged tree still works), else the source tree's.
std::filesystem::path ContentFolder(const Options& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    static const std::filesystem::path found = [] {
        const std::filesystem::path program = engine::ProgramFolder();
        std::error_code ec;
        if (!program.empty()) {
            std::filesystem::path installed = (program / ELEMENT_RUN_INSTALLED_CONTENT_DIR).lexically_normal();
            if (std::filesystem::is_regular_file(installed / "build.json", ec)) return installed;
        }
        return std::filesystem::path(ELEMENT_RUN_CONTENT_DIR);
    }();
    return found;
}

// --data-dir, else the per-user data folder (empty when the system has none).
std::filesystem::path UserDataFolder(const Options& options) {
    return options.dataDir.empty() ? engine::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
}

// The level-playing provider of the main scene, or null.
template <class Provider = SceneLevelsProvider>
Provider* FindLevelsProvider(const engine::Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (auto* provider = scene.Root(i).GetComponentInChildren<Provider>(true)) return provider;
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    engine::StartPlatform();
    RegisterProgramModules(engine::ComponentRegistry::Instance());
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    engine::Log::SetMinimumLevel(options.logLevel);
    if (options.check && options.generatedFirst > 0)
        return RunContentCheck(ContentFolder(options), options.generatedFirst, options.generatedLast);
    if (options.check) return RunContentCheck(ContentFolder(options));
    if (options.curve > 0) {
        CurveSettings curve;
        curve.seeds = options.curve;
        curve.levels = options.levels;
        curve.first = options.firstLevel;
        curve.pastBuildList = options.levelRange;
        curve.content = ContentFolder(options);
        curve.frameSeconds = options.fixedDt;
        return RunDifficultyCurve(curve);
    }
    if (options.report) {
        const std::filesystem::path dataDir = UserDataFolder(options);
        if (dataDir.empty()) {
            std::fprintf(stderr, "element-run: no per-user data folder is available; give one with --data-dir\n");
            return kExitBadArguments;
        }
        return RunAnalyticsReport(dataDir);
    }
    // From here on Ctrl+C, SIGTERM and a hidden page end the run in order, so what waits to be saved
    // is saved.
    engine::WatchProgramEnd();
    // A replay is checked whole before anything runs, and runs without a window.
    std::optional<engine::InputPlayback> playback;
    std::string contentFingerprint;
    if (!options.record.empty()) {
        // Refused before anything is written: a recording over the saved record or the content
        // would destroy what it is meant to keep.
        const std::string conflict =
            RecordTargetConflict(options.record, UserDataFolder(options), ContentFolder(options));
        if (!conflict.empty()) {
            std::fprintf(stderr, "element-run: --record: %s\n", conflict.c_str());
            return kExitBadArguments;
        }
    }
    if (!options.replay.empty() || !options.record.empty()) {
        try {
            contentFingerprint = engine::ContentFingerprint(ContentFolder(options));
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "content error: %s\n", e.what());
            return kExitContentError;
        }
    }
    if (!options.replay.empty()) {
        std::string error;
        playback = engine::InputPlayback::Load(options.replay, contentFingerprint, error);
        if (!playback) {
            std::fprintf(stderr, "element-run: --replay refused: %s\n", error.c_str());
            return kExitBadArguments;
        }
        options.headless = true;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr,
                     "element-run: --screenshot needs a window; drop --headless (use xvfb-run without a display)\n");
        return kExitBadArguments;
    }
    if (!options.screenshot.empty() && options.frames <= 0) {
        std::fprintf(stderr, "element-run: --screenshot needs --frames N to know which frame to write\n");
        return kExitBadArguments;
    }
    std::string levelPath;
    if (GeneratedLevelNumber(options.level)) {
        levelPath = options.level;
    } else if (options.level.starts_with("generated:")) {
        std::fprintf(stderr, "element-run: --level: expected generated:N with N a level number from 1, got '%s'\n",
                     options.level.c_str());
        return kExitBadArguments;
    } else if (!options.level.empty()) {
        std::string error;
        std::optional<std::string> checked = ContentFilePath(ContentFolder(options), options.level, error);
        if (!checked) {
            std::fprintf(stderr, "element-run: --level: %s\n", error.c_str());
            return kExitBadArguments;
        }
        levelPath = *checked;
    }
    // The window opens first so the screen size is known when the scene's components wake.
    std::unique_ptr<engine::SdlBackend> window;
    if (!options.headless) {
        std::string error;
        engine::SdlBackend::Settings settings;
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
        settings.vsync = options.screenshot.empty();
        settings.renderScale =
            options.renderScale > 0 ? options.renderScale : (options.screenshot.empty() ? 0.0f : 1.0f);
        window = engine::SdlBackend::Open(settings, error);
        if (!window) {
            std::fprintf(stderr, "element-run: %s\n", error.c_str());
            return kExitNoWindow;
        }
    }

    // Playing a level file keeps the record and analytics of the run in a folder of its own, so
    // the player's own are left as they were. The folder outlives the runtime.
    // A replay starts from the recording's saved record, in such a folder too.
    std::unique_ptr<TemporaryFolder> levelData;
    if (!levelPath.empty() || playback) {
        levelData = std::make_unique<TemporaryFolder>();
        if (levelData->Path().empty()) {
            std::fprintf(stderr, "storage error: cannot create a temporary data folder for %s\n",
                         playback ? "--replay" : "--level");
            return kExitStorageError;
        }
    }
    if (playback) {
        std::string error;
        switch (PrepareReplay(*playback, ContentFolder(options), levelData->Path(), options, levelPath, error)) {
            case ReplaySetup::Ready: break;
            case ReplaySetup::BadRecording:
                std::fprintf(stderr, "element-run: --replay: %s\n", error.c_str());
                return kExitBadArguments;
            case ReplaySetup::StorageError:
                std::fprintf(stderr, "storage error: --replay: %s\n", error.c_str());
                return kExitStorageError;
        }
    }
    // Given its content folder inside the content-error handling below.
    engine::Runtime runtime;
    std::filesystem::path dataDir = levelData ? levelData->Path() : UserDataFolder(options);
    if (dataDir.empty()) {
        std::fprintf(stderr, "element-run: no per-user data folder is available; give one with --data-dir\n");
        return kExitBadArguments;
    }
    runtime.SetDataDirectory(dataDir);
    // Made before the game reads the saved record, which the recording keeps.
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!options.record.empty()) {
        std::string error;
        recorder = engine::InputRecorder::Create(options.record, contentFingerprint,
                                                 RecordingProperties(options, levelPath, dataDir), error);
        if (!recorder) {
            std::fprintf(stderr, "element-run: --record: %s\n", error.c_str());
            return kExitBadArguments;
        }
    }
    try {
        // Opened now so an unwritable or already used data folder stops the game before play.
        runtime.GetSystem<engine::PreferenceStore>();
    } catch (const engine::StorageError& e) {
        std::fprintf(stderr, "storage error: %s\n", e.what());
        return kExitStorageError;
    }
    try {
        // The physics settings (which name the layers that scenes refer to) and the sound
        // effects are content too: read now so that an error in them is reported like any other.
        runtime.SetContentRoot(ContentFolder(options));
        runtime.GetSystem<engine::Audio>();
        engine::ConnectPlatformDevices(runtime);
        runtime.GetSystem<engine::PhysicsWorld>();
        runtime.GetSystem<Morvel::UI::DebugOverlays>().shown = options.qa;
        engine::SceneManager& scenes = runtime.Scenes();
        scenes.LoadBuildList();
        if (options.scene.empty())
            scenes.LoadSceneNow(0);
        else
            scenes.LoadSceneNow("scenes/" + options.scene + ".json");
        if (const std::optional<int> generated = GeneratedLevelNumber(levelPath)) {
            // Built afresh from its number at every restart, as a level file is read afresh.
            auto* provider = FindLevelsProvider<EndlessLevelsProvider>(scenes.GetSceneAt(0));
            if (!provider)
                throw engine::ContentError(scenes.GetSceneAt(0).Path() + ": no EndlessLevelsProvider to play " +
                                           levelPath);
            provider->PlayGeneratedLevel(*generated);
            // The run's own record starts at that level, so the screen names the level played.
            SLS::Data().Game.Level.Restore(*generated);
        } else if (!levelPath.empty()) {
            SceneLevelsProvider* provider = FindLevelsProvider(scenes.GetSceneAt(0));
            if (!provider)
                throw engine::ContentError(scenes.GetSceneAt(0).Path() + ": no SceneLevelsProvider to play " +
                                           levelPath);
            scenes.LoadSceneNow(levelPath, engine::LoadSceneMode::Additive);
            provider->PlayTestScene();
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "content error: %s\n", e.what());
        return kExitContentError;
    }
    // A level that cannot be loaded in play ends the run as a broken one at start-up does,
    // instead of leaving the game behind the fader.
    runtime.Scenes().LoadFailed.Subscribe([](const std::string& error) { throw engine::ContentError(error); });

    engine::DeviceInput& input = runtime.GetSystem<engine::DeviceInput>();
    if (recorder) input.SetRecorder(recorder.get());
    int exitCode = 0;

    if (!options.bot.empty()) {
        Bot::Settings bot;
        bot.skill = options.bot == "poor" ? Bot::Skill::Poor : Bot::Skill::Good;
        bot.seed = options.seed;
        bot.levels = options.levels;
        runtime.GetSystem<Bot>().Play(bot);
    }
    // A line per level end for the bot's runs and their replays.
    if (!options.bot.empty() || playback) runtime.GetSystem<LevelReport>().Start(stdout);

    // After the last frame: the recording is completed; gives the exit status.
    auto finish = [&]() -> int {
        if (recorder) {
            input.SetRecorder(nullptr);
            std::string error;
            if (!recorder->Finish(error)) {
                std::fprintf(stderr, "storage error: --record: %s\n", error.c_str());
                return kExitStorageError;
            }
        }
        return exitCode;
    };
    // Content read during play (a prefab or an animation first used) may fail.
    auto reportContentError = [&](const engine::ContentError& e) {
        std::fprintf(stderr, "content error: %s\n", e.what());
        exitCode = kExitContentError;
    };

    if (playback) {
        try {
            const long frames =
                options.frames > 0 ? std::min(options.frames, playback->FrameCount()) : playback->FrameCount();
            long run = 0;
            for (; run < frames && !runtime.quitRequested && !engine::EndSignalled(); ++run)
                runtime.Frame(playback->Queue(run, input));
            std::printf("replayed %ld of %ld frames from %s\n", run, playback->FrameCount(), options.replay.c_str());
        } catch (const engine::ContentError& e) {
            reportContentError(e);
        }
        return finish();
    }
    // --tap-at: each tap's point is pressed in its frame and released in the next.
    std::function<void(long)> tap;
    if (!options.taps.empty()) {
        tap = [&](long frame) {
            for (const Tap& t : options.taps) {
                const engine::Vector2 point =
                    t.middle ? engine::Vector2(static_cast<float>(engine::Screen::Width()) / 2,
                                               static_cast<float>(engine::Screen::Height()) / 2)
                             : engine::Vector2(t.x, static_cast<float>(engine::Screen::Height()) - t.y);
                if (frame + 1 == t.frame) input.PressPointer(point);
                if (frame == t.frame) input.ReleasePointer(point);
            }
        };
    }
    if (!window) {
        try {
            engine::HeadlessBackend(options.fixedDt).Run(runtime, options.frames, tap);
        } catch (const engine::ContentError& e) {
            reportContentError(e);
        }
        return finish();
    }
    engine::SdlBackend::RunSettings run;
    run.frames = options.frames;
    // Screenshots are taken on a fixed frame clock so the same frame shows the same scene.
    run.fixedFrameSeconds = options.screenshot.empty() ? 0.0f : options.fixedDt;
    run.screenshotFile = options.screenshot;
    run.beforeFrame = tap;
    window->BeginRun(runtime, std::move(run));
    // Opening the sound output takes a tenth of a second or more (a sound server, then drivers
    // probed one after another): it is opened once the first frame is shown, so that the window
    // does not stay empty meanwhile. Until then the mixer runs on the silent device.
    bool soundOpened = false;
    // In the browser the frames run on the page's animation frames and this does not return.
    return engine::RunFrameLoop(
        [&] {
            try {
                const bool more = window->Advance();
                if (more && !soundOpened) {
                    soundOpened = true;
                    runtime.GetSystem<engine::Audio>().SetDevice(engine::SdlAudioDevice::Open());
                }
                return more;
            } catch (const engine::ContentError& e) {
                reportContentError(e);
                return false;
            }
        },
        [&] {
            if (!window->EndRun()) exitCode = kExitBadArguments;
            return finish();
        });
}
