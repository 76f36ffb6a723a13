#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/services/ProgressionStatus.h"

namespace engine {

class Runtime;

// The analytics service. Its sink appends one JSON line per progression event to
// "analytics.jsonl" in the data directory, flushed per event:
//   {"time":"2026-01-31T12:00:00.250Z","status":"start","levels":["Game","Level_1"]}
// Levels that are empty are left out of "levels".
class Analytics : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1400;  // see EngineSystem
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit Analytics(Runtime& runtime);
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The service of the current runtime.
    static Analytics& Get();

    // Opens the sink. A sink that cannot be opened is reported as an error; events are then dropped.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    void ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2 = {},
                          std::string_view level3 = {});

    const std::filesystem::path& FilePath() const { return file_; }

private:
    std::filesystem::path file_;
    std::FILE* sink_ = nullptr;
    std::string line_;  // the line being written, its room reused from event to event
    bool initialized_ = false;
};

}  // namespace engine
