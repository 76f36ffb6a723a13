#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

// A loaded scene: the objects it owns and its ordered root objects. Objects of a scene that is
// not live (still being built, or a prefab holder) never run hooks.
class Scene {
public:
    Scene(std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Path() const { return path_; }
    // The file name without folder and extension ("level3" for "scenes/level3.json").
    std::string Name() const;
    int BuildIndex() const { return buildIndex_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return live_; }

    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t index) const { return *roots_[index]; }
    size_t ObjectCount() const { return objects_.size(); }
    // Every object of the scene, in no particular order.
    SceneObject& ObjectAt(size_t index) const { return *objects_[index]; }

    // A new root object (or a child of `parent`, which must belong to this scene).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Moves a root object of another scene (with its children) into this one, as its last root;
    // it wakes up when this scene is live.
    void TakeRoot(SceneObject& root);
    // A root by name, or a path "Root/Child/Grandchild".
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Transform;
    friend class Runtime;
    friend class SceneManager;
    friend class PrefabLibrary;

    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);

    std::string path_;
    int buildIndex_;
    int handle_;
    bool live_ = false;
    bool template_ = false;  // holds a prefab that copies are made from; never destroyed piecemeal
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
