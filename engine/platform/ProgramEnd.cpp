#include "engine/platform/ProgramEnd.h"

#include <csignal>

#include <signal.h>

#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Called by the page's listeners below.
extern "C" EMSCRIPTEN_KEEPALIVE void er_page_hidden() { engine::Suspend(); }

// A hidden page may be frozen or discarded without notice, and one being closed gets no more
// frames: both write what waits before the page goes.
// The script inside is the browser's, which the C++ formatter would break.
// clang-format off
EM_JS(void, er_listen_for_page_hide, (), {
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') Module._er_page_hidden();
    });
    window.addEventListener('pagehide', function() { Module._er_page_hidden(); });
});
// clang-format on
#endif

namespace engine {
namespace {
volatile std::sig_atomic_t endSignalled = 0;

#ifndef __EMSCRIPTEN__
void OnEndSignal(int) { endSignalled = 1; }
#endif
}  // namespace

void WatchProgramEnd() {
#ifdef __EMSCRIPTEN__
    er_listen_for_page_hide();
#else
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // A second signal finds the default action back in place and ends the program at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

bool EndSignalled() { return endSignalled != 0; }

Event<>& OnSuspend() {
    static Event<> event;
    return event;
}

void Suspend() {
    OnSuspend().Raise();
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    PreferenceStore* store = runtime->FindSystem<PreferenceStore>();
    // The program may go right after: the write is done before this returns.
    if (store) store->Flush();
}

}  // namespace engine
