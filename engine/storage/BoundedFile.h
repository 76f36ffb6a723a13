#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// Opens `path` for reading when it is a regular file of at most `limit` bytes. A FIFO, a device
// or a folder is refused at once (never waited on or read without end), and so is a file that is
// too large. Null with `error` naming the file and saying why (the system's error text when it
// cannot be opened); `missing`, when given, is set when the file does not exist. Readers still
// stop at `limit` bytes: a file may grow while it is read.
std::FILE* OpenBoundedFile(const std::filesystem::path& path, std::uint64_t limit, std::string& error,
                           bool* missing = nullptr);

// "4 MiB", "512 KiB", "100 bytes": a limit as a person reads it.
std::string ByteSize(std::uint64_t bytes);

}  // namespace engine
