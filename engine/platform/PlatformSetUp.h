#pragma once

namespace engine {

class Runtime;

// Connects the engine's lower modules to the platform it runs on, which they do not know: a
// program calls StartPlatform first, then ConnectPlatformDevices once it has made its runtime.

// Tells storage how this platform's files behave (StoragePlatform.h). On the desktop writes run
// on a thread and a flushed file is kept. The browser has no threads, so writes run at once,
// and its files are in memory, so each write is followed by a copy of the data folder to the
// page's IndexedDB (CopyPageFilesToStorage). On the desktop it also sets how the C library's heap
// gives memory back (see the source). Called before any file is written.
void StartPlatform();

// Gives the runtime's services the devices this platform has: in the browser the phone's
// vibration motor as the haptics device (PageVibration); the desktop has none, and nothing
// changes there.
void ConnectPlatformDevices(Runtime& runtime);

}  // namespace engine
