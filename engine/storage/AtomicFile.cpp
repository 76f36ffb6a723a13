#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Failure(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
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

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temporary = path;
    temporary += kTemporarySuffix;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temporary);
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        std::string error = Failure("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    }
    if (::close(fd) != 0) return Failure("cannot close", temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string error = Failure("cannot replace", path);
        ::unlink(temporary.c_str());
        return error;
    }
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return Failure("cannot open folder", folder);
    int synced = ::fsync(dirFd);
    ::close(dirFd);
    if (synced != 0) return Failure("cannot flush folder", folder);
    return {};
}

}  // namespace engine
