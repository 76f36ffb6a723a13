#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/math/Color.h"

namespace engine {

class Runtime;

struct LogWindowEntry {
    std::string key;
    std::string value;
    std::string category;
    Color color;
};

// The in-game log window: the latest entries (oldest dropped beyond kCapacity), each mirrored
// to the log at information level as "[category] key: value". The renderer draws it when visible.
class LogWindow : public EngineSystem {
public:
    static constexpr std::size_t kCapacity = 200;

    explicit LogWindow(Runtime&) {}

    // The window of the current runtime.
    static LogWindow& Get();

    void Add(std::string_view key, std::string_view value, std::string_view category, Color color);
    // Oldest first.
    const std::deque<LogWindowEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    std::deque<LogWindowEntry> entries_;
    bool visible_ = false;
};

}  // namespace engine
