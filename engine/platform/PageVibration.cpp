#include "engine/platform/PageVibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine {

void PageVibration::Vibrate(HapticStrength strength) {
    const int milliseconds = strength == HapticStrength::Light ? 10 : strength == HapticStrength::Medium ? 20 : 40;
    // The script inside is the browser's, which the C++ formatter would break.
    // clang-format off
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate($0);
    }, milliseconds);
    // clang-format on
}

}  // namespace engine
#endif
