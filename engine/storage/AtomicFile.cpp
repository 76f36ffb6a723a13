#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

AtomicWriteResult Failure(std::string_view what, const std::filesystem::path& path, bool replaced = false) {
    AtomicWriteResult result;
    result.replaced = replaced;
    result.error = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
    return result;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temporary = path;
    temporary += kTemporarySuffix;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temporary);
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        AtomicWriteResult failure = Failure("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::close(fd) != 0) {
        AtomicWriteResult failure = Failure("cannot close", temporary);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        AtomicWriteResult failure = Failure("cannot replace", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new file is in place; only its survival of a power cut is in doubt.
    if (dirFd < 0) return Failure("cannot open folder", folder, true);
    int synced = ::fsync(dirFd);
    int syncError = errno;
    ::close(dirFd);
    errno = syncError;
    if (synced != 0) return Failure("cannot flush folder", folder, true);
    AtomicWriteResult done;
    done.replaced = true;
    done.durable = true;
    return done;
}

}  // namespace engine
