/*
 * Keeps recent log entries in a fixed ring of slots and passes each on to the log. Add overwrites
 * slot texts in place, while first_ and count_ tell readers where the oldest entry lies and how
 * many are valid.
 */
#include "engine/services/LogWindow.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr size_t kTextRoom = 64;  // bytes kept for each text of a slot; longer ones grow it once
}  // namespace

LogWindow::LogWindow(Runtime&) : slots_(kCapacity) {
    for (LogWindowEntry& slot : slots_) {
        slot.key.reserve(kTextRoom);
        slot.value.reserve(kTextRoom);
        slot.category.reserve(kTextRoom);
    }
    line_.reserve(4 * kTextRoom);
}

LogWindow& LogWindow::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("The log window needs a running engine");
    return runtime->GetSystem<LogWindow>();
}

void LogWindow::Add(std::string_view key, std::string_view value, std::string_view category, Color color) {
    // When full, this is the oldest slot: with first_ 0 and count_ 200, index 200 % 200 = 0 is
    // overwritten and first_ becomes 1.
    LogWindowEntry& slot = slots_[(first_ + count_) % kCapacity];
    if (count_ == kCapacity)
        first_ = (first_ + 1) % kCapacity;
    else
        ++count_;
    slot.key.assign(key);
    slot.value.assign(value);
    slot.category.assign(category);
    slot.color = color;
    line_.assign("[").append(category).append("] ").append(key);
    if (!value.empty()) line_.append(": ").append(value);
    Log::Info(line_);
}

}  // namespace engine
