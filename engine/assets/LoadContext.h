#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"

namespace engine {

class SceneObject;
class Object;
class PrefabLibrary;

// What a field reader needs while a scene or prefab file is applied: where it is (for error
// messages) and how to turn an object id or a prefab path into an object.
class LoadContext {
public:
    LoadContext(std::string file, const std::unordered_map<std::string, SceneObject*>& objects, PrefabLibrary* prefabs)
        : file_(std::move(file)), objects_(objects), prefabs_(prefabs) {}

    void SetPlace(std::string objectId, std::string field) {
        objectId_ = std::move(objectId);
        field_ = std::move(field);
    }
    const std::string& File() const { return file_; }

    // Throws a ContentError that names the file, object and field.
    [[noreturn]] void Fail(std::string_view message) const;
    std::string Place() const;

    // The object with this id in the file being loaded; fails when there is none.
    SceneObject& ResolveObject(const std::string& id) const;
    // The root of a prefab (loaded once per runtime, kept inactive as a template).
    SceneObject& ResolvePrefab(const std::string& path) const;

private:
    std::string file_;
    const std::unordered_map<std::string, SceneObject*>& objects_;
    PrefabLibrary* prefabs_;
    std::string objectId_;
    std::string field_;
};

// Maps originals to their copies while a subtree is instantiated.
using RemapTable = std::unordered_map<const Object*, Object*>;

}  // namespace engine
