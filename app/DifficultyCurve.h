#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// How hard the levels are for the poor bot. Each seed plays the first levels in order from a
// fresh record, headless, retrying a lost level until it wins it or gives up after
// `maxAttempts`; the table shows per level the attempts per win, where along the run the deaths
// happened and which seeds never passed.
struct CurveSettings {
    int seeds = 16;
    int levels = 0;                     // the last level played: the first N levels of the build list; 0: all of them
    int first = 1;                      // the first level played: each seed's record starts there
    bool pastBuildList = false;         // levels past the build list's, as the main scene serves them, may be played
    std::filesystem::path content;      // the content folder
    float frameSeconds = 1.0f / 60.0f;  // the fixed frame time
    int maxAttempts = 30;               // attempts at one level before the seed gives up on it
    float maxAttemptSeconds = 240.0f;   // game seconds an attempt may last before the seed gives up
};

// A lost attempt: the runner's distance from its start when it died, as a share of the way to
// the finish line, and its z.
struct Death {
    int level = 0;
    float share = 0.0f;
    float z = 0.0f;
};

// What one seed did.
struct SeedRun {
    std::uint64_t seed = 0;
    std::vector<int> attempts;  // per level played, from level 1: wins and losses
    std::vector<Death> deaths;
    int neverPassed = 0;  // the level the seed gave up on; 0: it won every level
    std::string error;    // why the seed could not be played; empty when it was

    // One line per fact, read back by Parse (the runs are played in child processes).
    std::string Serialize() const;
    static SeedRun Parse(std::uint64_t seed, const std::string& text);
};

// Plays one seed in this process.
SeedRun PlaySeed(const CurveSettings& settings, std::uint64_t seed);

// Per level: seeds that reached it, attempts per win, deaths, the share of deaths in each fifth
// of the run, the spot with the most deaths and the seeds that never passed it; then the seeds
// that gave up, by level, and those that could not be played.
std::string CurveTable(const std::vector<SeedRun>& runs, int levels, int maxAttempts, int first = 1);

// element-run --curve: plays seeds 1..settings.seeds on levels settings.first..settings.levels, several at once in child processes where
// the system allows, and prints the table. Returns the program's exit code.
int RunDifficultyCurve(CurveSettings settings);
