/*
 * Turns the analytics log into a table of starts, completions, failures and win rate for each
 * level. Log text comes in either from a stream through Read or from a size-limited file through
 * RunAnalyticsReport, and both hand it line by line to Add. Add is the one place that changes the
 * counts and the skipped total, which Print then reads without altering.
 */
#include "AnalyticsReport.h"

#include "ExitCode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/storage/BoundedFile.h"

namespace {

// The text before a trailing run of digits, and the digits' value (-1 when there are none).
std::pair<std::string_view, long long> SplitNumber(std::string_view name) {
    // Walks back from the end over the digits, so "Level_10" splits into "Level_" and 10, while
    // digits in the middle of a name stay in the text.
    size_t cut = name.size();
    while (cut > 0 && name[cut - 1] >= '0' && name[cut - 1] <= '9') --cut;
    const std::string_view digits = name.substr(cut);
    // Eighteen digits always fit in a long long. A longer run is treated as plain text, so the sum
    // below cannot overflow.
    if (digits.empty() || digits.size() > 18) return {name, -1};
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return {name.substr(0, cut), value};
}

// The name as it is printed: control characters (and DEL) escaped, so a name cannot move the
// cursor, clear the screen or break the table into forged rows.
std::string Printable(std::string_view name) {
    std::string out;
    const auto escape = [&](unsigned code) {
        char escaped[12];
        std::snprintf(escaped, sizeof escaped, code < 0x80 ? "\\x%02x" : "\\u%04x", code);
        out += escaped;
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A 0xC2 at the very end gets 0 as its next byte, fails the C1 test and is copied as it
        // is.
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0u;
        // The backslash is doubled so that a name holding the two characters \n prints differently
        // from one holding a real line break.
        if (byte == '\\')
            out += "\\\\";
        else if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
            escape(byte);
        else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F, the C1 controls
            escape(next);
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

}  // namespace

bool AnalyticsReport::NaturalOrder::operator()(const std::string& a, const std::string& b) const {
    const auto [aText, aNumber] = SplitNumber(a);
    const auto [bText, bNumber] = SplitNumber(b);
    // The whole name is the last key. "Level_3" and "Level_03" both split to the same text and 3,
    // and without it the map would merge them into one row. A name without a number has -1 and
    // sorts before its numbered fellows.
    return std::tie(aText, aNumber, a) < std::tie(bText, bNumber, b);
}

AnalyticsReport AnalyticsReport::Read(std::istream& log) {
    AnalyticsReport report;
    for (std::string line; std::getline(log, line);) report.Add(line);
    return report;
}

void AnalyticsReport::Add(std::string_view line) {
    // Blank lines are passed over without adding to the skipped count.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the checks below.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    const auto status = event.is_object() ? event.find("status") : event.end();
    const auto levels = event.is_object() ? event.find("levels") : event.end();
    const bool wellFormed = event.is_object() && status != event.end() && status->is_string() &&
                            levels != event.end() && levels->is_array() && !levels->empty() &&
                            std::all_of(levels->begin(), levels->end(), [](const auto& l) { return l.is_string(); });
    // An ill-formed event gets an empty name, which matches no status, so it is skipped the same
    // way as an unknown status.
    const std::string name = wellFormed ? status->get<std::string>() : std::string();
    long LevelCounts::*count = name == "start"      ? &LevelCounts::starts
                               : name == "complete" ? &LevelCounts::completions
                               : name == "fail"     ? &LevelCounts::failures
                                                    : nullptr;
    // This return must come before the map is touched, since indexing levels_ would add an empty
    // row. Past it, levels is known to be a non-empty array of strings.
    if (!count) {
        ++skipped_;
        return;
    }
    ++(levels_[levels->back().get<std::string>()].*count);
}

void AnalyticsReport::Print(std::FILE* out) const {
    int width = static_cast<int>(std::string_view("level").size());
    // Measured on the escaped name, which can be longer than the raw one: a tab takes two
    // characters.
    for (const auto& [name, counts] : levels_) width = std::max(width, static_cast<int>(Printable(name).size()));
    std::fprintf(out, "%-*s  %8s  %11s  %8s  %8s\n", width, "level", "starts", "completions", "failures", "win rate");
    for (const auto& [name, c] : levels_) {
        char rate[16] = "-";
        // Unfinished runs are left out, and the test avoids dividing by zero. Three completions
        // and one failure give 75.0%, whatever the number of starts.
        if (const long ended = c.completions + c.failures; ended > 0)
            std::snprintf(rate, sizeof rate, "%.1f%%",
                          100.0 * static_cast<double>(c.completions) / static_cast<double>(ended));
        std::fprintf(out, "%-*s  %8ld  %11ld  %8ld  %8s\n", width, Printable(name).c_str(), c.starts, c.completions,
                     c.failures, rate);
    }
    if (levels_.empty()) std::fprintf(out, "(no level events)\n");
    if (skipped_ > 0) std::fprintf(out, "skipped %ld damaged line%s\n", skipped_, skipped_ == 1 ? "" : "s");
}

int RunAnalyticsReport(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / engine::Analytics::kFileName;
    std::string error;
    bool missing = false;
    std::FILE* in = engine::OpenBoundedFile(file, AnalyticsReport::kMaxFileBytes, error, &missing);
    if (!in) {
        // A log that does not exist yet is a normal state and returns 0; other failures to open it
        // return the storage error.
        if (missing) {
            std::printf("no analytics recorded yet: %s does not exist\n", file.string().c_str());
            return 0;
        }
        std::fprintf(stderr, "storage error: %s\n", error.c_str());
        return kExitStorageError;
    }
    AnalyticsReport report;
    char* line = nullptr;
    size_t room = 0;
    std::uintmax_t read = 0;
    // The total tested is that of the lines already added, so the line that crosses the limit is
    // still counted before the loop ends. The check after the loop then rejects the whole report.
    for (ssize_t n; (n = ::getline(&line, &room, in)) > 0 && read <= AnalyticsReport::kMaxFileBytes;) {
        read += static_cast<std::uintmax_t>(n);
        // Drops the newline that getline keeps; the last line may have none.
        report.Add(std::string_view(line, static_cast<size_t>(n)).substr(0, line[n - 1] == '\n' ? n - 1 : n));
    }
    // getline allocates and grows this buffer itself, so it has to be freed here even when nothing
    // was read.
    std::free(line);
    const bool failed = std::ferror(in) != 0;
    // Copied before fclose, which may overwrite errno.
    const int readError = errno;
    std::fclose(in);
    if (failed) {
        std::fprintf(stderr, "storage error: cannot read %s: %s\n", file.string().c_str(), std::strerror(readError));
        return kExitStorageError;
    }
    if (read > AnalyticsReport::kMaxFileBytes) {
        std::fprintf(stderr, "storage error: %s grew beyond %s while it was read\n", file.string().c_str(),
                     engine::ByteSize(AnalyticsReport::kMaxFileBytes).c_str());
        return kExitStorageError;
    }
    std::printf("analytics of %s\n", file.string().c_str());
    report.Print(stdout);
    return 0;
}
