/*
 * Carries the starting state of a run into a recording and back out of it. RecordingProperties
 * stores the scene, the level and the raw bytes of the saved record under three keys, and
 * PrepareReplay reads the same keys, so a key changed on one side must change on the other.
 * RecordTargetConflict has to run before the recording file is created. PrepareReplay has to run
 * before the replay's preference store is opened, since it puts the saved record in place.
 */
#include "RunRecording.h"

#include <fstream>
#include <optional>

#include "engine/core/Screen.h"
#include "engine/services/Analytics.h"
#include "engine/storage/BoundedFile.h"
#include "engine/storage/PreferenceStore.h"

namespace {
std::filesystem::path PrefsFile(const std::filesystem::path& dataDir) {
    return dataDir / std::string(engine::PreferenceStore::kFileName);
}
}  // namespace

engine::InputRecorder::Properties RecordingProperties(const Options& options, const std::string& levelPath,
                                                      const std::filesystem::path& dataDir) {
    // A file that cannot be read is left out here: the preference store refuses it next.
    std::string prefs, error;
    if (std::FILE* in = engine::OpenBoundedFile(PrefsFile(dataDir), engine::PreferenceStore::kMaxFileBytes, error)) {
        char buffer[4096];
        // The size is tested before each read, so a file that grows meanwhile adds at most one
        // 4096-byte buffer past the limit.
        for (size_t n; prefs.size() <= engine::PreferenceStore::kMaxFileBytes &&
                       (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            prefs.append(buffer, n);
        std::fclose(in);
    }
    return {{"scene", options.scene}, {"level", levelPath}, {"prefs", prefs}};
}

std::string RecordTargetConflict(const std::filesystem::path& record, const std::filesystem::path& dataDir,
                                 const std::filesystem::path& contentFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(record, ec), ec);
    if (ec) return "";  // a path that cannot be resolved cannot name those files either; creating it reports why
    const auto same = [&](const fs::path& file) {
        std::error_code e;
        if (fs::weakly_canonical(fs::absolute(file, e), e) == target && !e) return true;
        // Two hard links to one file have different resolved paths, so the comparison above misses
        // them. An error here, as when neither file exists, counts as different.
        return fs::equivalent(record, file, e) && !e;  // a hard link
    };
    // With an empty folder the names would resolve against the current directory and match
    // unrelated files there.
    if (!dataDir.empty())
        for (std::string_view name :
             {engine::PreferenceStore::kFileName, engine::Analytics::kFileName, engine::PreferenceStore::kLockFileName})
            if (same(dataDir / std::string(name)))
                return record.string() + " is the data folder's " + std::string(name) + "; choose another file";
    const fs::path content = fs::weakly_canonical(fs::absolute(contentFolder, ec), ec);
    if (!ec && !content.empty()) {
        // Compared by path component, not as text: from /content, the target /content/a.json gives
        // "a.json" and is refused, while /content2/a.json gives "../content2/a.json" and passes.
        const fs::path inside = target.lexically_relative(content);
        if (!inside.empty() && *inside.begin() != "..")
            return record.string() + " is inside the content folder " + contentFolder.string() +
                   "; choose another file";
    }
    return "";
}

ReplaySetup PrepareReplay(const engine::InputPlayback& playback, const std::filesystem::path& contentFolder,
                          const std::filesystem::path& dataDir, Options& options, std::string& levelPath,
                          std::string& error) {
    options.scene = playback.Property("scene");
    if (!options.scene.empty() && !IsSceneName(options.scene)) {
        error = "the recording names no scene file: '" + options.scene + "'";
        return ReplaySetup::BadRecording;
    }
    // A generated level is named by number and has no file, so it skips the path check.
    if (const std::string level = playback.Property("level"); GeneratedLevelNumber(level)) {
        levelPath = level;
    } else if (!level.empty()) {
        std::optional<std::string> checked = ContentFilePath(contentFolder, level, error);
        if (!checked) return ReplaySetup::BadRecording;
        levelPath = *checked;
    }
    if (const std::string prefs = playback.Property("prefs"); !prefs.empty()) {
        std::ofstream out(PrefsFile(dataDir), std::ios::binary);
        out << prefs;
        // Flushing brings out a failed write here, while it can still be reported; a file that did
        // not open fails the same test.
        if (!out.flush()) {
            error = "cannot write the recording's saved record to " + dataDir.string();
            return ReplaySetup::StorageError;
        }
    }
    engine::Screen::SetSize(playback.ScreenWidth(), playback.ScreenHeight());
    return ReplaySetup::Ready;
}
