#pragma once
#include "engine/tween/Ease.h"

namespace engine {

// The easing curves: Evaluate(ease, t) maps progress t in [0, 1] (clamped) to eased progress,
// 0 at t = 0 and exactly 1 at t = 1. Back overshoots (1.70158), elastic swings with a period of
// 0.3 (0.45 for in-out), bounce uses the usual four-bounce curve.
struct Easing {
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
