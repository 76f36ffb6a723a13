#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
// The entries are a ring of kCapacity slots made with the window, their texts reusing their
// room, so adding one in play does not allocate.
class LogWindow : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1600;  // see EngineSystem
    static constexpr std::size_t kCapacity = 200;

    explicit LogWindow(Runtime&);

    // The window of the current runtime.
    static LogWindow& Get();

    void Add(std::string_view key, std::string_view value, std::string_view category, Color color);
    size_t Count() const { return count_; }
    // The i-th entry, oldest first (i < Count()).
    const LogWindowEntry& Entry(size_t i) const { return slots_[(first_ + i) % kCapacity]; }
    void Clear() { first_ = count_ = 0; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    std::vector<LogWindowEntry> slots_;
    size_t first_ = 0;
    size_t count_ = 0;
    std::string line_;
    bool visible_ = false;
};

}  // namespace engine
