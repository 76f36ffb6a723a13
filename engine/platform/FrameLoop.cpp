#include "engine/platform/FrameLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgramEnd.h"

// Frames the running engine has run, for the page and its tests (Module._er_frame_count()).
extern "C" EMSCRIPTEN_KEEPALIVE int er_frame_count() {
    return engine::Runtime::Current() ? static_cast<int>(engine::Time::FrameCount()) : 0;
}
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
struct PageLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void RunPageFrame(void* arg) {
    auto* loop = static_cast<PageLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    // The page exits without unwinding, so nothing is written on the way out: write it here.
    Suspend();
    const int status = loop->finish();
    emscripten_force_exit(status);
}
}  // namespace

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
    // Lives until the page exits.
    static PageLoop loop;
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    // 0 frames per second: the browser's animation-frame rate (the display's).
    emscripten_set_main_loop_arg(RunPageFrame, &loop, 0, 1);
    return 0;  // not reached: the call above leaves this function for the page's loop
}
#else
// By value for the browser's loop, which keeps them.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}
#endif

}  // namespace engine
