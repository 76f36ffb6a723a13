#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"

// What the command line asks for.
struct Options {
    bool headless = false;
    long frames = 0;             // 0: run until quit
    float fixedDt = 1.0f / 60.0f;  // headless frame time
    std::string dataDir;
    std::string contentDir;
    std::string scene;           // a scene name under content/scenes instead of the build list's main scene
    std::string level;           // a level scene file in the content folder, played beside the main scene
    std::string screenshot;
    long tapAt = 0;              // frame whose start presses the middle of the screen (released a frame later); 0: none
    int windowWidth = 450;
    int windowHeight = 800;
    float renderScale = 0;       // the scene's resolution as a fraction of the window's; 0: not set (automatic)
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool check = false;          // check the content folder and stop
    bool report = false;         // print the analytics report of the data folder and stop
    std::string record;          // write the run's input to this file
    std::string replay;          // play the input recorded in this file, without a window
    std::string bot;             // "good" or "poor": the built-in player plays; empty: nobody does
    std::uint64_t seed = 1;      // the bot's choices
    int levels = 0;              // with the bot: quit after this many level ends (0: play on)
};

// Parses argv. Returns the exit code to stop with (0 after --help/--version, 2 for bad
// arguments), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// Whether `name` can name a scene under content/scenes ("demo", not "../x" or "a/b").
bool IsSceneName(const std::string& name);

// Checks that `level` names a scene file inside `contentFolder` (relative, and still inside
// once links are followed). Returns the path to load relative to the content folder, or nothing
// with `error` saying why.
std::optional<std::string> ContentFilePath(const std::filesystem::path& contentFolder, const std::string& level,
                                           std::string& error);
