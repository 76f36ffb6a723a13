#include "engine/services/LogWindow.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

LogWindow& LogWindow::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("The log window needs a running engine");
    return runtime->GetSystem<LogWindow>();
}

void LogWindow::Add(std::string_view key, std::string_view value, std::string_view category, Color color) {
    if (entries_.size() == kCapacity) entries_.pop_front();
    entries_.push_back({std::string(key), std::string(value), std::string(category), color});
    std::string line = "[" + std::string(category) + "] " + std::string(key);
    if (!value.empty()) line += ": " + std::string(value);
    Log::Info(line);
}

}  // namespace engine
