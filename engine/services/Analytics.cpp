#include "engine/services/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

Analytics::Analytics(Runtime& runtime) {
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
    if (initialized_) return;
    initialized_ = true;
    if (file_.empty()) {
        Log::Error("Analytics: no data folder is set; events are not recorded");
        return;
    }
    sink_ = std::fopen(file_.c_str(), "ae");
    if (!sink_) Log::Error("Analytics: cannot open " + file_.string() + ": " + std::strerror(errno));
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2,
                                 std::string_view level3) {
    if (!initialized_) {
        Log::Warning("Analytics: progression event before Initialize; initialising now");
        Initialize();
    }
    if (!sink_) return;
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["status"] = ProgressionStatusName(status);
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (std::string_view level : {level1, level2, level3})
        if (!level.empty()) levels.push_back(level);
    line["levels"] = std::move(levels);
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fputs(text.c_str(), sink_) < 0 || std::fflush(sink_) != 0)
        Log::Error("Analytics: cannot write " + file_.string() + ": " + std::strerror(errno));
}

}  // namespace engine
