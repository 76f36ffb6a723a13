/*
 * Hands contents from the caller to the writer thread through two swapped buffers, with the flags
 * and the result guarded by one mutex. The disk work runs outside that mutex. Without a thread
 * both flags stay false, so waiting returns at once.
 */
#include "engine/storage/FileWriter.h"

#include <utility>

#include "engine/storage/StoragePlatform.h"

namespace engine {

FileWriter::FileWriter(std::filesystem::path path) : path_(std::move(path)) {
    // Started in the body, once every member that Run uses has been constructed.
    if (CurrentStoragePlatform().writeOnAThread) thread_ = std::thread(&FileWriter::Run, this);
}

FileWriter::~FileWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileWriter::Write(std::string& contents) {
    if (!thread_.joinable()) {
        result_ = WriteFileAtomically(path_, contents);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        waiting_.swap(contents);
        hasWaiting_ = true;
    }
    wake_.notify_one();
}

void FileWriter::Wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return !hasWaiting_ && !writingNow_; });
}

bool FileWriter::Busy() const {
    std::lock_guard lock(mutex_);
    return hasWaiting_ || writingNow_;
}

std::optional<AtomicWriteResult> FileWriter::TakeResult() {
    std::lock_guard lock(mutex_);
    // The exchange empties the member; a plain move would leave it holding a moved-from result.
    return std::exchange(result_, std::nullopt);
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Contents that wait are written before the writer stops.
        wake_.wait(lock, [this] { return hasWaiting_ || stopping_; });
        if (!hasWaiting_) return;
        writing_.swap(waiting_);
        hasWaiting_ = false;
        // Set under the same lock that clears hasWaiting_, so Wait never sees both false before
        // the write is done.
        writingNow_ = true;
        lock.unlock();
        AtomicWriteResult result = WriteFileAtomically(path_, writing_);
        lock.lock();
        writingNow_ = false;
        result_ = std::move(result);
        finished_.notify_all();
    }
}

}  // namespace engine
