/*
 * Drives the runtime without a window, testing the frame limit, quit request and end signal before
 * each frame, so a run may have none.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/core/Runtime.h"
#include "engine/platform/ProgramEnd.h"

namespace engine {

long HeadlessBackend::Run(Runtime& runtime, long frames, const std::function<void(long frame)>& beforeFrame) {
    long run = 0;
    while ((frames <= 0 || run < frames) && !runtime.quitRequested && !EndSignalled()) {
        if (beforeFrame) beforeFrame(run);
        runtime.Frame(frameSeconds_);
        ++run;
    }
    return run;
}

}  // namespace engine
