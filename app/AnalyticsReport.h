#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <string_view>

// Level starts, completions and failures counted from the analytics log (one JSON line per
// progression event, as the analytics sink writes it). A level is named by the last entry of
// an event's "levels" ("Level_3"). Lines that are not such an event are skipped and counted.
class AnalyticsReport {
public:
    struct LevelCounts {
        long starts = 0;
        long completions = 0;
        long failures = 0;
    };

    // The largest log read: some hundreds of thousands of events, years of play.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // Reads the log line by line.
    static AnalyticsReport Read(std::istream& log);
    // Counts one line of the log.
    void Add(std::string_view line);

    // The table: one row per level in natural order (Level_2 before Level_10) with the win
    // rate completions / (completions + failures), "-" for a level never ended; then the
    // number of skipped lines, if any. Control characters in a level name are printed escaped
    // (\n, \x1b), so a name cannot rewrite the terminal or forge a row.
    void Print(std::FILE* out) const;

private:
    // Orders level names by their text, with a trailing number compared as a number.
    struct NaturalOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::map<std::string, LevelCounts, NaturalOrder> levels_;
    long skipped_ = 0;
};

// Prints the report of `dataFolder`'s analytics log. Returns the exit code: 0, or 5 when the log
// exists but cannot be read (it is not a regular file, or larger than kMaxFileBytes).
int RunAnalyticsReport(const std::filesystem::path& dataFolder);
