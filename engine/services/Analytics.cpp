/*
 * Turns progression events into lines of JSON at the end of a file. The constructor settles the
 * path, Initialize opens the file, and ProgressionEvent builds each line in one shared buffer,
 * then writes and flushes it. A null sink_ after Initialize means that recording is off, and
 * events are then dropped without a further message.
 */
#include "engine/services/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/JsonText.h"

namespace engine {
namespace {

// Appends the current UTC time as "2026-01-31T12:00:00.250Z".
void AppendUtcNow(std::string& out) {
    auto now = std::chrono::system_clock::now();
    // The remainder keeps just the part below a second: 12,250 ms gives 250.
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Padded to three digits, so 7 ms becomes ".007Z".
    n += static_cast<size_t>(std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis)));
    out.append(text, n);
}

}  // namespace

Analytics::Analytics(Runtime& runtime) {
    line_.reserve(256);
    if (!runtime.DataDirectory().empty()) file_ = runtime.DataDirectory() / kFileName;
}

Analytics::~Analytics() {
    if (sink_) std::fclose(sink_);
}

Analytics& Analytics::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Analytics needs a running engine");
    return runtime->GetSystem<Analytics>();
}

void Analytics::Initialize() {
    // The flag is set before the open is tried, so a failed open is not retried by later calls.
    if (initialized_) return;
    initialized_ = true;
    if (file_.empty()) {
        Log::Error("Analytics: no data folder is set; events are not recorded");
        return;
    }
    // Append mode keeps the lines of earlier sessions.
    sink_ = std::fopen(file_.c_str(), "ae");
    if (!sink_) Log::Error("Analytics: cannot open " + file_.string() + ": " + std::strerror(errno));
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2,
                                 std::string_view level3) {
    // A late start here keeps the event instead of losing it.
    if (!initialized_) {
        Log::Warning("Analytics: progression event before Initialize; initialising now");
        Initialize();
    }
    if (!sink_) return;
    // Written by hand into the reused line: an event in play allocates nothing.
    line_.assign("{\"time\":\"");
    AppendUtcNow(line_);
    line_.append("\",\"status\":");
    AppendJsonString(line_, ProgressionStatusName(status));
    line_.append(",\"levels\":[");
    // Tracks the first level written, not the first passed, so "Game", "" and "A" give
    // ["Game","A"] with no stray comma.
    bool first = true;
    for (std::string_view level : {level1, level2, level3}) {
        if (level.empty()) continue;
        if (!first) line_.push_back(',');
        first = false;
        AppendJsonString(line_, level);
    }
    line_.append("]}\n");
    // A short write or a failed flush is logged, and the sink stays open for the next event.
    if (std::fwrite(line_.data(), 1, line_.size(), sink_) != line_.size() || std::fflush(sink_) != 0)
        Log::Error("Analytics: cannot write " + file_.string() + ": " + std::strerror(errno));
}

}  // namespace engine
