/*
 * Writes the contents to a temporary file, flushes and closes it, renames it over the target, then
 * flushes the folder. The order matters: a rename before the first flush could put the target's
 * name on data not yet on disk. A failure up to the rename leaves the target as it was, and a
 * later one reports the file as replaced but not durable.
 */
#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/storage/StoragePlatform.h"

namespace engine {
namespace {

// Takes errno before it builds any string, since that may change it. Callers in turn build the
// failure before they close or unlink.
AtomicWriteResult Failure(std::string_view what, const std::filesystem::path& path, bool replaced = false) {
    const int error = errno;
    AtomicWriteResult result;
    result.replaced = replaced;
    result.error = std::string(what) + " " + path.string() + ": " + std::strerror(error);
    return result;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data: if 4 of 10 bytes are taken, the next pass offers
        // the other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    // The temporary and folder names are made on the stack: a write allocates only to report a
    // failure.
    const std::string_view target = path.native();
    // The >= keeps one byte for the terminating null: were PATH_MAX 4096, a path of 4091 bytes
    // would fit with its suffix and one of 4092 would not.
    if (target.size() + kTemporarySuffix.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return Failure("cannot create", path);
    }
    char temporary[PATH_MAX];
    target.copy(temporary, target.size());
    kTemporarySuffix.copy(temporary + target.size(), kTemporarySuffix.size());
    temporary[target.size() + kTemporarySuffix.size()] = '\0';
    int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temporary);
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        AtomicWriteResult failure = Failure("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary);
        return failure;
    }
    // Closing can report a write error that came late, so the rename waits until it has succeeded.
    if (::close(fd) != 0) {
        AtomicWriteResult failure = Failure("cannot close", temporary);
        ::unlink(temporary);
        return failure;
    }
    if (::rename(temporary, path.c_str()) != 0) {
        AtomicWriteResult failure = Failure("cannot replace", path);
        ::unlink(temporary);
        return failure;
    }
    // "save/a.json" gives "save", "/a.json" gives "/", and a bare "a.json" keeps ".".
    char folder[PATH_MAX] = ".";
    const size_t slash = target.rfind('/');
    if (slash == 0) {
        folder[0] = '/';
    } else if (slash != std::string_view::npos) {
        target.copy(folder, slash);
        folder[slash] = '\0';
    }
    int dirFd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new file is in place; only its survival of a power cut is in doubt.
    if (dirFd < 0) return Failure("cannot open folder", folder, true);
    int synced = ::fsync(dirFd);
    // Kept because the close that follows may overwrite the error of the flush.
    int syncError = errno;
    ::close(dirFd);
    errno = syncError;
    if (synced != 0) return Failure("cannot flush folder", folder, true);
    if (void (*keep)() = CurrentStoragePlatform().keepWrittenFiles) keep();
    AtomicWriteResult done;
    done.replaced = true;
    done.durable = true;
    return done;
}

}  // namespace engine
