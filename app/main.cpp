// element-run: the game's executable. Picks the backend, loads the first scene and runs.
#include <cstdio>
#include <filesystem>

#include "Options.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/HeadlessBackend.h"

namespace {
constexpr int kExitContentError = 3;

std::filesystem::path ContentFolder(const Options& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    return ELEMENT_RUN_CONTENT_DIR;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    engine::Log::SetMinimumLevel(options.logLevel);

    engine::Runtime runtime(ContentFolder(options));
    std::filesystem::path dataDir = options.dataDir.empty() ? engine::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr, "element-run: no per-user data folder is available; give one with --data-dir\n");
        return 2;
    }
    runtime.SetDataDirectory(dataDir);
    try {
        engine::SceneManager& scenes = runtime.Scenes();
        scenes.LoadBuildList();
        if (options.scene.empty())
            scenes.LoadSceneNow(0);
        else
            scenes.LoadSceneNow("scenes/" + options.scene + ".json");
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "content error: %s\n", e.what());
        return kExitContentError;
    }

    if (!options.headless) {
        std::fprintf(stderr, "element-run: the windowed backend is not available in this build; use --headless\n");
        return 4;
    }
    engine::HeadlessBackend backend(options.fixedDt);
    backend.Run(runtime, options.frames);
    return 0;
}
