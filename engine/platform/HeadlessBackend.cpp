#include "engine/platform/HeadlessBackend.h"

#include "engine/core/Runtime.h"

namespace engine {

long HeadlessBackend::Run(Runtime& runtime, long frames) {
    long run = 0;
    while ((frames <= 0 || run < frames) && !runtime.quitRequested) {
        runtime.Frame(frameSeconds_);
        ++run;
    }
    return run;
}

}  // namespace engine
