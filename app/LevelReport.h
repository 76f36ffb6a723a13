#pragma once
#include <cstdio>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class FinaleController;
class GameC;

namespace engine {
class Runtime;
}  // namespace engine

// Writes one line per level end, "level 3 won power 1.00 total 0.82 time 31.4s": the level
// number, won or lost, the runner's strength when the level ended, the finale's total power and
// the seconds from the start of the run. It only listens to the game's notices, so a run and its
// replay print the same lines, whoever played it.
class LevelReport final : public engine::EngineSystem {
public:
    static constexpr int kFrameOrder = 1100;  // see EngineSystem
    explicit LevelReport(engine::Runtime& runtime);
    ~LevelReport() override;

    // Starts writing to `out` from the next frame on.
    void Start(std::FILE* out);

    void EndFrame() override;

private:
    void Connect();
    void Disconnect();
    void OnLevelLoaded(int level);
    void OnStartRun();
    void OnLevelEnd(bool won);

    engine::Runtime& runtime_;
    std::FILE* out_ = nullptr;
    engine::Ref<GameC> game_;
    engine::Ref<FinaleController> finale_;
    int level_ = 0;           // the stored level number of the level on the track
    double clock_ = 0.0;      // unscaled seconds since Start
    double runStart_ = -1.0;  // clock at the start of the run; negative before it
};
