#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/storage/AtomicFile.h"

namespace engine {

// Writes one file atomically (WriteFileAtomically) off the caller's thread, so that the caller
// never waits for the disk. One writer thread writes the contents handed over in order; contents
// handed over while a write runs wait for it, and replace any that still wait. Where the
// platform has no threads (StoragePlatform::writeOnAThread false when the writer is made) Write
// writes at once on the caller's thread.
class FileWriter {
public:
    explicit FileWriter(std::filesystem::path path);
    // Waits for the write in progress and the one waiting, then stops the writer thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Hands `contents` over to be written. It is swapped with a buffer of earlier contents, so
    // that the caller can reuse its room: what it holds afterwards is unspecified.
    void Write(std::string& contents);
    // Waits until everything handed over is written.
    void Wait();
    // True while a write waits or runs.
    bool Busy() const;
    // The outcome of the latest finished write, once; empty when none has finished since the
    // last call.
    std::optional<AtomicWriteResult> TakeResult();

private:
    void Run();

    const std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the writer: contents wait, or the writer must stop
    std::condition_variable finished_;  // the caller: a write has finished
    std::string waiting_;               // contents handed over and not yet taken by the writer
    std::string writing_;               // the writer's contents, its room swapped back to callers
    bool hasWaiting_ = false;
    bool writingNow_ = false;
    bool stopping_ = false;
    std::optional<AtomicWriteResult> result_;
    std::thread thread_;
};

}  // namespace engine
