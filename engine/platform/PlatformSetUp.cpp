#include "engine/platform/PlatformSetUp.h"

#include "engine/storage/StoragePlatform.h"

#ifdef __EMSCRIPTEN__
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/PageFiles.h"
#include "engine/platform/PageVibration.h"
#include "engine/services/Haptics.h"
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
void StartPlatform() { SetStoragePlatform(StoragePlatform{}); }

void ConnectPlatformDevices(Runtime&) {}
#endif

}  // namespace engine
