/*
 * Start either deactivates the object or launches an endless routine that counts frames and
 * rewrites the label.
 */
#include "ui/FPSCounter.h"

#include <string>

#include "engine/core/Time.h"
#include "ui/DebugOverlays.h"

namespace Morvel::UI {

void FPSCounter::Start() {
    if (!DebugOverlays::Shown()) {
        Owner().SetActive(false);
        return;
    }
    StartRoutine(Count());
}

engine::Routine FPSCounter::Count() {
    for (;;) {
        int count = 0;
        float t = 0.0f;
        // Frames of 0.3 s add up to 0.3, 0.6, 0.9, 1.2: the label shows 4, and the extra 0.2 s is
        // not carried over.
        do {
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
            ++count;
        } while (t < 1.0f);
        counterText->SetText(std::to_string(count));
    }
}

}  // namespace Morvel::UI
