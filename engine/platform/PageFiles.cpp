#include "engine/platform/PageFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine {

void CopyPageFilesToStorage() {
    // Defined by the page script (app/web/page.js).
    EM_ASM({ Module.elementRunCopyFilesToStorage(); });
}

}  // namespace engine
#endif
