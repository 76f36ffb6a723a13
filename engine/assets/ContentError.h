#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A problem in a content file (scene, prefab, build list, mesh, sprite...). The message names
// the file, the object and the field: "scenes/level1.json: object 'coin3': field 'speed': ...".
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
