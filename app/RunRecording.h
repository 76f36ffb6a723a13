#pragma once
#include <filesystem>
#include <string>

#include "Options.h"
#include "engine/input/InputRecording.h"

// What a recording keeps of its run besides the input: the scene and level played and the saved
// record as it stands in `dataDir` before the game reads it.
engine::InputRecorder::Properties RecordingProperties(const Options& options, const std::string& levelPath,
                                                      const std::filesystem::path& dataDir);

// Why the input may not be recorded to `record`: it is one of the data folder's own files (the
// saved record, the analytics log, the lock) or a file inside the content folder, which the
// recording would overwrite. Paths are compared once links and ".." are resolved, whether or not
// the file exists yet. Empty when it may be written.
std::string RecordTargetConflict(const std::filesystem::path& record, const std::filesystem::path& dataDir,
                                 const std::filesystem::path& contentFolder);

// How setting up a replay went.
enum class ReplaySetup { Ready, BadRecording, StorageError };

// Sets up a run as the recording's started: its scene and level (checked like the command
// line's), its saved record written into `dataDir` (a fresh folder) and its screen size. On
// failure `error` says why.
ReplaySetup PrepareReplay(const engine::InputPlayback& playback, const std::filesystem::path& contentFolder,
                          const std::filesystem::path& dataDir, Options& options, std::string& levelPath,
                          std::string& error);
