/*
 * Carries a run's starting state into a recording and back out of it. RecordingProperties packs
 * the scene, the level and the raw preference file under three keys, and PrepareReplay reads the
 * same keys, so the names must match on both sides. The capture or the write-back has to happen
 * before the game reads that file.
 */
#include "RunRecording.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Screen.h"
#include "engine/storage/PreferenceStore.h"

namespace {
std::filesystem::path PrefsFile(const std::filesystem::path& dataDir) {
    return dataDir / std::string(engine::PreferenceStore::kFileName);
}
}  // namespace

engine::InputRecorder::Properties RecordingProperties(const Options& options, const std::string& levelPath,
                                                      const std::filesystem::path& dataDir) {
    std::ifstream in(PrefsFile(dataDir), std::ios::binary);
    std::ostringstream prefs;
    // A preference file that cannot be opened leaves the text empty, which PrepareReplay takes as
    // nothing to restore.
    if (in) prefs << in.rdbuf();
    return {{"scene", options.scene}, {"level", levelPath}, {"prefs", prefs.str()}};
}

ReplaySetup PrepareReplay(const engine::InputPlayback& playback, const std::filesystem::path& contentFolder,
                          const std::filesystem::path& dataDir, Options& options, std::string& levelPath,
                          std::string& error) {
    options.scene = playback.Property("scene");
    if (!options.scene.empty() && !IsSceneName(options.scene)) {
        error = "the recording names no scene file: '" + options.scene + "'";
        return ReplaySetup::BadRecording;
    }
    // With no level recorded, levelPath keeps the caller's value.
    if (const std::string level = playback.Property("level"); !level.empty()) {
        std::optional<std::string> checked = ContentFilePath(contentFolder, level, error);
        if (!checked) return ReplaySetup::BadRecording;
        levelPath = *checked;
    }
    if (const std::string prefs = playback.Property("prefs"); !prefs.empty()) {
        std::ofstream out(PrefsFile(dataDir), std::ios::binary);
        out << prefs;
        // Flushing here brings out a failed open or write, which the stream's destructor would
        // swallow.
        if (!out.flush()) {
            error = "cannot write the recording's saved record to " + dataDir.string();
            return ReplaySetup::StorageError;
        }
    }
    engine::Screen::SetSize(playback.ScreenWidth(), playback.ScreenHeight());
    return ReplaySetup::Ready;
}
