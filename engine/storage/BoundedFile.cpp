/*
 * Opens the path first and then checks the open descriptor, so that the type and size belong to
 * the very file that will be read, even if the path is replaced meanwhile. Each refusal closes the
 * descriptor; on success the returned stream owns it, and the caller closes it with fclose.
 */
#include "engine/storage/BoundedFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}
}  // namespace

// Uses a larger unit only when it divides evenly, so nothing is rounded: 1024 gives "1 KiB", 1536
// stays "1536 bytes".
std::string ByteSize(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::FILE* OpenBoundedFile(const std::filesystem::path& path, std::uint64_t limit, std::string& error, bool* missing) {
    if (missing) *missing = false;
    // Without blocking, so that opening a FIFO with no writer does not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Other failures, such as denied permission, leave this false, so that a caller does not
        // take an unreadable file for an absent one.
        if (missing) *missing = errno == ENOENT;
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path.string() + " is " + KindOf(status.st_mode) + ", not a file that can be read";
        ::close(fd);
        return nullptr;
    }
    // A file of exactly the limit passes.
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        error = path.string() + " is too large (" + std::to_string(status.st_size) + " bytes; at most " +
                ByteSize(limit) + " are read)";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The stream takes over the descriptor only when fdopen succeeds, so the failure branch still
    // has to close it.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace engine
