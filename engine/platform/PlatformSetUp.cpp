#include "engine/platform/PlatformSetUp.h"

#include "engine/storage/StoragePlatform.h"

#ifdef __EMSCRIPTEN__
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/PageFiles.h"
#include "engine/platform/PageVibration.h"
#include "engine/services/Haptics.h"
#elif defined(__linux__)
#include <malloc.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
void StartPlatform() {
    StoragePlatform page;
    page.writeOnAThread = false;
    page.keepWrittenFiles = CopyPageFilesToStorage;
    SetStoragePlatform(page);
}

void ConnectPlatformDevices(Runtime& runtime) {
    runtime.GetSystem<Haptics>().SetDevice(std::make_unique<PageVibration>());
}
#else
void StartPlatform() {
    SetStoragePlatform(StoragePlatform{});
#ifdef M_TRIM_THRESHOLD  // glibc
    // The GL driver's per-draw buffers grow and free the top of the heap many times a frame.
    // glibc's defaults hand that memory back to the system each time and fault it in again (about
    // a thousand page faults a frame where many vertices are drawn); keeping up to 64 MiB free at
    // the top, and serving blocks up to 32 MiB from the heap, keeps those pages resident instead.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void ConnectPlatformDevices(Runtime&) {}
#endif

}  // namespace engine
