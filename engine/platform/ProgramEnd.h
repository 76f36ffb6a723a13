#pragma once
#include "engine/core/Event.h"

namespace engine {

// The ways a program ends from outside that still let it write what it holds.
//
// On the desktop SIGINT (Ctrl+C) and SIGTERM ask the frame loop to stop, as the window's close
// button does: the run ends after the frame in progress and the program shuts down in order,
// writing what waits to be written. A second such signal ends the program at once.
// In the browser a page that is hidden or closed (visibilitychange to hidden, pagehide) may be
// discarded without another frame: OnSuspend is raised there and then.
void WatchProgramEnd();

// A SIGINT or SIGTERM has arrived since WatchProgramEnd.
bool EndSignalled();

// Raised by Suspend: whatever waits to be written (a save held back by a cool-down) is written
// now. Handlers run on the main thread.
Event<>& OnSuspend();

// Raises OnSuspend, then writes the current runtime's preference store if it holds changes and
// waits until its writer has written everything.
void Suspend();

}  // namespace engine
