#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The data folder cannot be used: it cannot be written, another process holds it, or the
// preference file in it cannot be read. The message names the folder or the file.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
