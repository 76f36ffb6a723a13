/*
 * Turns the analytics log into a table of results per level. RunAnalyticsReport opens the log and
 * hands the stream to Read, which tallies the events in a map keyed by level name; Print then
 * walks that map to write the rows. The map's comparison keeps the levels sorted while they are
 * being counted, so Print needs no sorting of its own.
 */
#include "AnalyticsReport.h"

#include "ExitCode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"

namespace {

// The text before a trailing run of digits, and the digits' value (-1 when there are none).
std::pair<std::string_view, long long> SplitNumber(std::string_view name) {
    size_t cut = name.size();
    while (cut > 0 && name[cut - 1] >= '0' && name[cut - 1] <= '9') --cut;
    const std::string_view digits = name.substr(cut);
    // Eighteen digits always fit a long long, so the sum below cannot overflow. A longer run stays
    // in the text and is compared as text.
    if (digits.empty() || digits.size() > 18) return {name, -1};
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return {name.substr(0, cut), value};
}

}  // namespace

bool AnalyticsReport::NaturalOrder::operator()(const std::string& a, const std::string& b) const {
    const auto [aText, aNumber] = SplitNumber(a);
    const auto [bText, bNumber] = SplitNumber(b);
    // Level_2 splits into "Level_" and 2, and so comes before Level_10. The whole name is compared
    // last to keep Level_7 and Level_07 apart, which would otherwise be one map key.
    return std::tie(aText, aNumber, a) < std::tie(bText, bNumber, b);
}

AnalyticsReport AnalyticsReport::Read(std::istream& log) {
    AnalyticsReport report;
    std::string line;
    while (std::getline(log, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions off, bad JSON gives a discarded value; it is no object, so the line ends
        // up as skipped.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        const auto status = event.is_object() ? event.find("status") : event.end();
        const auto levels = event.is_object() ? event.find("levels") : event.end();
        // The object test comes first because the iterators mean nothing without it. A non-empty
        // array of strings is needed for the back() and get calls further down.
        const bool wellFormed = event.is_object() && status != event.end() && status->is_string() &&
                                levels != event.end() && levels->is_array() && !levels->empty() &&
                                std::all_of(levels->begin(), levels->end(), [](const auto& l) { return l.is_string(); });
        const std::string name = wellFormed ? status->get<std::string>() : std::string();
        // Picks the counter to raise as a pointer to member. A malformed line has an empty name
        // and gets null, as does an unknown status.
        long LevelCounts::*count = name == "start"      ? &LevelCounts::starts
                                   : name == "complete" ? &LevelCounts::completions
                                   : name == "fail"     ? &LevelCounts::failures
                                                        : nullptr;
        if (!count) {
            ++report.skipped_;
            continue;
        }
        ++(report.levels_[levels->back().get<std::string>()].*count);
    }
    return report;
}

void AnalyticsReport::Print(std::FILE* out) const {
    int width = static_cast<int>(std::string_view("level").size());
    for (const auto& [name, counts] : levels_) width = std::max(width, static_cast<int>(name.size()));
    std::fprintf(out, "%-*s  %8s  %11s  %8s  %8s\n", width, "level", "starts", "completions", "failures", "win rate");
    for (const auto& [name, c] : levels_) {
        char rate[16] = "-";
        // Starts play no part in the rate: 3 completions and 1 failure give 75.0%, however many
        // runs were begun.
        if (const long ended = c.completions + c.failures; ended > 0)
            std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * static_cast<double>(c.completions) / static_cast<double>(ended));
        std::fprintf(out, "%-*s  %8ld  %11ld  %8ld  %8s\n", width, name.c_str(), c.starts, c.completions, c.failures,
                     rate);
    }
    if (levels_.empty()) std::fprintf(out, "(no level events)\n");
    if (skipped_ > 0) std::fprintf(out, "skipped %ld damaged line%s\n", skipped_, skipped_ == 1 ? "" : "s");
}

int RunAnalyticsReport(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / engine::Analytics::kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::printf("no analytics recorded yet: %s does not exist\n", file.string().c_str());
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "storage error: cannot read %s: %s\n", file.string().c_str(), std::strerror(errno));
        return kExitStorageError;
    }
    std::printf("analytics of %s\n", file.string().c_str());
    AnalyticsReport::Read(in).Print(stdout);
    return 0;
}
