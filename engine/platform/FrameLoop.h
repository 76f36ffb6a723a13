#pragma once
#include <functional>

namespace engine {

// Runs the program's frames. `frame` runs one frame and says whether to go on; once it says no,
// `finish` runs and gives the program's exit status. On the desktop this is a plain loop and
// RunFrameLoop returns that status. In the browser a page must hand control back between
// frames, so `frame` runs on the page's animation frames, RunFrameLoop does not return, and
// the page exits with the status; the caller's locals stay alive meanwhile.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine
