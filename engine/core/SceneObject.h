#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Transform;

// A node of a scene: name, tag, layer, active flag, a transform and an ordered list of
// components. Objects are owned by their scene; create them with Scene::CreateObject or
// SceneObject::Create, and remove them with Destroy.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // A new, active object in the active scene.
    static SceneObject* Create(std::string name = "Object");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++layerOrTransformChanges_;
    }
    // Counts the layer changes and transform replacements of all objects, so that a system
    // keeping objects' layers or transforms at hand can tell cheaply when to look again.
    static uint32_t LayerOrTransformChanges() { return layerOrTransformChanges_; }
    std::string DebugName() const override;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), Component::HooksOf<T>(), typeid(T));
        return raw;
    }
    // Adds a component built elsewhere (the registry); `hooks` is Component::HooksOf<T>().
    Component* Attach(std::unique_ptr<Component> component, uint8_t hooks, const std::type_info& type);
    // Swaps the transform for a subclass (a RectTransform), keeping pose and hierarchy.
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform, const std::type_info& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_[index]; }

    // The first active object with this name in the loaded scenes.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    SceneObject(Scene& scene, std::string name);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool activationPending_ = false;  // marked active; its components' Awake/OnEnable not run yet
    bool destroyPending_ = false;
    bool destroying_ = false;  // collected by the runtime's destroy, which frees it
    Scene* scene_;
    int32_t sceneIndex_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint32_t layerOrTransformChanges_ = 0;
};

// Removes an object (with its children) or a component at the end of this frame, or after a
// delay in scaled seconds.
void Destroy(Object* object, float delaySeconds = 0.0f);
// Deep-copies an object and its children with their components' fields. References inside the
// copied subtree point to the copies; references outside keep their target.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
// Copies the component's object and returns the copy of that component (the k-th T of the
// copy for the k-th T of the original).
template <class T>
T* Instantiate(const T& original, Transform* parent = nullptr) {
    SceneObject* copy = Instantiate(original.Owner(), parent);
    if (!copy) return nullptr;
    std::vector<T*> originals, copies;
    original.Owner().GetComponents(originals);
    copy->GetComponents(copies);
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == &original) return copies[i];
    return copy->GetComponent<T>();
}
// Keeps a root object (and its children) alive across single-mode scene loads.
void DontDestroyOnLoad(SceneObject* object);

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->template GetComponent<T>();
}
}  // namespace engine

// The child-walking templates are defined with Transform.
#include "engine/core/Transform.h"
