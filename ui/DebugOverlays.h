#pragma once
#include "engine/core/EngineSystem.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace Morvel::UI {

// Whether the testers' overlays (the frame counter and the level console) are shown. Players
// never see them: they hide themselves on their first frame unless a tester asked for them
// (element-run --qa) before the main scene loaded.
class DebugOverlays : public engine::EngineSystem {
public:
    static constexpr int kFrameOrder = 400;  // see EngineSystem
    explicit DebugOverlays(engine::Runtime&) {}

    bool shown = false;

    // Whether the current runtime shows them; false when it has no say.
    static bool Shown();
};

}  // namespace Morvel::UI
