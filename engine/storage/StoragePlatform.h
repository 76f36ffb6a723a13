#pragma once

namespace engine {

// What storage needs to know of the platform's files. The platform tells it once at start-up,
// before any file is written (StartPlatform, engine/platform/PlatformSetUp.h); it must not
// change while a FileWriter exists or a write runs. A program or test that tells nothing gets
// the desktop's: writes on a thread of their own, and a file is kept once its folder is flushed.
struct StoragePlatform {
    // Whether a FileWriter writes on a thread of its own; where the platform has no threads it
    // writes at once on the caller's thread. Read when a FileWriter is made. Default true.
    bool writeOnAThread = true;
    // Called after each durable WriteFileAtomically, on the thread that wrote, where a flushed
    // file is not kept yet (the browser's files are in memory until copied to the page's
    // storage). It must not write files itself. Null (the default): nothing to call.
    void (*keepWrittenFiles)() = nullptr;
};

// Replaces what storage knows of the platform.
void SetStoragePlatform(const StoragePlatform& platform);
// What storage knows of the platform now.
const StoragePlatform& CurrentStoragePlatform();

}  // namespace engine
