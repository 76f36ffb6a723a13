#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

// A tap of --tap-at: pressed at the start of `frame`, released a frame later.
struct Tap {
    long frame = 0;
    bool middle = true;  // the middle of the screen; else at x, y
    float x = 0;         // screen pixels from the left
    float y = 0;         // screen pixels from the top
};

// What the command line asks for.
struct Options {
    bool headless = false;
    long frames = 0;               // 0: run until quit
    float fixedDt = 1.0f / 60.0f;  // headless frame time
    std::string dataDir;
    std::string contentDir;
    std::string scene;  // a scene name under content/scenes instead of the build list's main scene
    std::string level;  // a level scene file in the content folder, played beside the main scene
    std::string screenshot;
    std::vector<Tap> taps;  // --tap-at, in the order given
    int windowWidth = 450;
    int windowHeight = 800;
    float renderScale = 0;  // the scene's resolution as a fraction of the window's; 0: not set (automatic)
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool check = false;      // check the content folder and stop
    bool report = false;     // print the analytics report of the data folder and stop
    std::string record;      // write the run's input to this file
    std::string replay;      // play the input recorded in this file, without a window
    std::string bot;         // "good" or "poor": the built-in player plays; empty: nobody does
    std::uint64_t seed = 1;  // the bot's choices
    int levels = 0;  // with the bot: quit after this many level ends (0: play on); with --curve: the last level played
    int firstLevel = 1;       // with --curve: the first level played (--levels A-B)
    bool levelRange = false;  // --levels was given as A-B
    int generatedFirst = 0;   // with --check: generated levels to check as well, from here...
    int generatedLast = 0;    // ...to here; 0: none
    int curve = 0;            // seeds of the poor bot to measure the levels' difficulty with; 0: no measuring
    bool qa = false;          // show the testers' overlays (frame counter, level console)
};

// Parses argv. Returns the exit code to stop with (0 after --help/--version, 2 for bad
// arguments), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// The number of the generated level that `level` names ("generated:57"), or nothing.
std::optional<int> GeneratedLevelNumber(const std::string& level);

// Reads "N" or "A-B" (whole numbers from 1, A at most B) into first and last.
bool ParseLevelRange(const std::string& text, int& first, int& last);

// Whether `name` can name a scene under content/scenes ("demo", not "../x" or "a/b").
bool IsSceneName(const std::string& name);

// Checks that `level` names a scene file inside `contentFolder` (relative, and still inside
// once links are followed). Returns the path to load relative to the content folder, or nothing
// with `error` saying why.
std::optional<std::string> ContentFilePath(const std::filesystem::path& contentFolder, const std::string& level,
                                           std::string& error);
