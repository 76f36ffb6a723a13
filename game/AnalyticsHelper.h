#pragma once
#include <string>

namespace Morvel::Analytics {

// Reports the player's progress to the analytics service: start-up, and the start, completion and
// failure of each attempt at a level. It keeps its own count of completed levels under
// "AH_GA_Level", independent of the game's level number, so the names it reports keep growing.
// Every report is mirrored in the in-game log window.
class AnalyticsHelper {
public:
    static void Init();
    static void StartLevel();
    // Reports the completion and counts it under "AH_GA_Level" in the preference store, which
    // the caller writes out (with whatever else the win keeps). False, with nothing done, when no
    // attempt is open (a second end of the same level).
    static bool CompleteLevel();
    static void FailLevel();

private:
    static int GetCurrentLevelIndex();
    static std::string GetCurrentLevelName();
    static void IncrementLevel();
    static void AddLogEntry(const char* key, const std::string& value);

    // An attempt was reported as started and not yet as completed or failed; false at launch.
    static inline bool _levelWasStarted = false;
};

}  // namespace Morvel::Analytics
