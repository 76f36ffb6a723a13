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

// Thrown by a component's OnValidate for a field value it cannot work with. `field` is written
// as in content, "RigidBody.mass"; the loader adds the file and the object to the message.
class InvalidFieldError : public ContentError {
public:
    InvalidFieldError(std::string field, const std::string& problem)
        : ContentError(field + ": " + problem), field_(std::move(field)), problem_(problem) {}
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string field_;
    std::string problem_;
};

}  // namespace engine
