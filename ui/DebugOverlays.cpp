/*
 * Reads the flag from the current runtime's system; without a runtime or that system, the answer
 * is false.
 */
#include "ui/DebugOverlays.h"

#include "engine/core/Runtime.h"

namespace Morvel::UI {

bool DebugOverlays::Shown() {
    const engine::Runtime* runtime = engine::Runtime::Current();
    const DebugOverlays* overlays = runtime ? runtime->FindSystem<DebugOverlays>() : nullptr;
    return overlays && overlays->shown;
}

}  // namespace Morvel::UI
