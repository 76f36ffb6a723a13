#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The data folder cannot be used: it cannot be written, or another process holds it. The
// message names the folder.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
