/*
 * Builds scene objects, keeps their component lists and active flags, and looks objects up by name
 * or tag. The transform is held twice, as the first entry of the component list and as a direct
 * pointer, and the code that creates or replaces it keeps the two in step. Adding a component or
 * changing the active flag calls on the current runtime when the state of the hierarchy requires
 * it. Lookups need a runtime too and yield null without one.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/ComponentNames.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform->typeName_ = "Transform";
    transform->awoken_ = true;
    transform_ = transform.get();
    // The transform takes slot 0, which ReplaceTransform later overwrites by index.
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Components go in reverse order; the transform last.
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name) {
    Runtime* r = Runtime::Current();
    if (!r) return nullptr;
    Scene* scene = r->Scenes().ActiveScene();
    if (!scene) {
        Log::Error("SceneObject::Create: no scene is loaded");
        return nullptr;
    }
    return scene->CreateObject(std::move(name));
}

std::string SceneObject::DebugName() const { return name_ + "#" + std::to_string(InstanceId()); }

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime* r = Runtime::Current();
    if (!r || destroyPending_) return;
    Transform* parent = transform_->Parent();
    // A root has no parent to ask, so its scene being loaded counts as an active parent. Under an
    // inactive parent, SetActive(true) just stores the flag.
    bool parentActive = parent ? parent->Owner().activeInHierarchy_ : scene_->IsLoaded();
    if (active && parentActive && !activeInHierarchy_)
        r->Activate(*this);
    else if (!active && activeInHierarchy_)
        r->Deactivate(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, uint8_t hooks, const std::type_info& type) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->hooks_ = hooks;
    raw->typeName_ = ComponentNames::Of(type);
    // The component is filled in and listed before it can be activated, because
    // Component::GetComponent goes through the owner and this list.
    components_.push_back(std::move(component));
    // On an object still waiting for its activation hooks, the activation wakes it in turn.
    if (activeInHierarchy_ && !destroyPending_ && !activationPending_)
        if (Runtime* r = Runtime::Current()) r->ActivateComponent(*raw);
    return raw;
}

Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform, const std::type_info& type) {
    Transform* old = transform_;
    Transform* fresh = transform.get();
    fresh->owner_ = this;
    fresh->awoken_ = true;
    fresh->typeName_ = ComponentNames::Of(type);
    fresh->localPosition_ = old->localPosition_;
    fresh->localRotation_ = old->localRotation_;
    fresh->localScale_ = old->localScale_;
    fresh->version_ = old->version_;  // counts on from the old one's, so a watcher sees the change
    fresh->parent_ = old->parent_;
    fresh->children_ = std::move(old->children_);
    old->children_.clear();
    for (Transform* child : fresh->children_) child->parent_ = fresh;
    if (fresh->parent_)
        for (Transform*& sibling : fresh->parent_->children_)
            if (sibling == old) sibling = fresh;
    old->parent_ = nullptr;
    transform_ = fresh;
    ++layerOrTransformChanges_;
    // This frees the old transform, so the children, the parent's list and transform_ must point
    // to the new one by now.
    components_[0] = std::move(transform);
    fresh->MarkDirty();
    return fresh;
}

namespace {
// The first active, not-yet-destroyed object of the loaded scenes that matches.
template <class Pred>
SceneObject* FindFirst(Pred matches) {
    Runtime* r = Runtime::Current();
    if (!r) return nullptr;
    SceneObject* found = nullptr;
    r->Scenes().ForEachLiveScene([&](Scene& scene) {
        // The walk over the scenes is not cut short: once found is set, this loop ends at once in
        // each later scene, so the first match stands.
        for (size_t i = 0; i < scene.ObjectCount() && !found; ++i) {
            SceneObject& o = scene.ObjectAt(i);
            if (o.ActiveInHierarchy() && !o.IsDestroyPending() && matches(o)) found = &o;
        }
    });
    return found;
}
}  // namespace

SceneObject* SceneObject::Find(std::string_view name) {
    return FindFirst([&](const SceneObject& o) { return o.name_ == name; });
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    // Objects that were not given a tag hold "Untagged", so searching for that finds the first of
    // them.
    return FindFirst([&](const SceneObject& o) { return o.tag_ == tag; });
}

void DontDestroyOnLoad(SceneObject* object) {
    Runtime* r = Runtime::Current();
    if (!object || !r) return;
    // A subtree stays within one scene, as SetParent also ensures, so a child is not moved away
    // from its parent.
    if (object->GetTransform().Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects", object);
        return;
    }
    r->Scenes().MoveToSurvivors(*object);
}

}  // namespace engine
