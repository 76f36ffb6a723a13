#pragma once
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
    std::string screenshot;
    int windowWidth = 450;
    int windowHeight = 800;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

// Parses argv. Returns the exit code to stop with (0 after --help/--version, 2 for bad
// arguments), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
