/*
 * Keeps a scene's objects and hands them between scenes. Each object sits in the owning list and
 * knows its own slot there, while a second list of plain pointers keeps the roots in order.
 * CreateObject and TakeRoot both go through Adopt, link the object as a child or root, and only
 * then ask the runtime to run its hooks. Activation depends on the scene being live, so content
 * can be assembled quietly first.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Starts at 1 because SceneManager uses handle 0 for "no scene".
int nextHandle = 1;
}

Scene::Scene(std::string path, int buildIndex)
    : path_(std::move(path)), buildIndex_(buildIndex), handle_(nextHandle++) {}

Scene::~Scene() {
    // Children before parents would not matter: transforms do not touch each other when freed.
    for (auto& o : objects_) {
        o->GetTransform().children_.clear();
        o->GetTransform().parent_ = nullptr;
    }
    // Every link was cut above before the first object is freed, so no transform is left pointing
    // at a freed one.
    objects_.clear();
}

std::string Scene::Name() const { return std::filesystem::path(path_).stem().string(); }

// A parent from another scene is not linked; the object becomes a root here instead. Hooks run
// only after linking, and under an inactive parent the object stays asleep.
SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    Adopt(std::move(object));
    if (parent && &parent->Owner().GetScene() == this) {
        raw->GetTransform().parent_ = parent;
        parent->children_.push_back(&raw->GetTransform());
        if (live_ && parent->Owner().ActiveInHierarchy())
            if (Runtime* r = Runtime::Current()) r->Activate(*raw);
    } else {
        AddRoot(*raw);
        if (live_)
            if (Runtime* r = Runtime::Current()) r->Activate(*raw);
    }
    return raw;
}

// When a root matches but the rest of its path does not, the search goes on, so a later root with
// the same name can still match.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->Name() != head || root->IsDestroyPending()) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->Owner();
    }
    return nullptr;
}

void Scene::TakeRoot(SceneObject& root) {
    if (root.GetTransform().Parent()) root.GetTransform().SetParent(nullptr, true);
    Scene& source = root.GetScene();
    if (&source != this) {
        source.RemoveRoot(root);
        std::vector<Transform*> stack{&root.GetTransform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->Owner();
            // Release must come before Adopt rewrites the object's scene and slot. Parent and
            // child links are untouched, so the subtree keeps its shape.
            Adopt(o.GetScene().Release(o));
            for (Transform* c : t->children_) stack.push_back(c);
        }
        AddRoot(root);
    }
    Runtime* r = Runtime::Current();
    if (!r) return;
    bool shouldBeActive = live_ && root.ActiveSelf() && !root.IsDestroyPending();
    if (shouldBeActive && !root.ActiveInHierarchy())
        r->Activate(root);
    else if (!shouldBeActive && root.ActiveInHierarchy())
        r->Deactivate(root);
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(object));
}

// Removes in constant time by moving the last object into the gap: releasing slot 1 of 5 puts the
// object from slot 4 there and sets its index to 1. The last slot skips this, as it is already
// empty.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    size_t index = static_cast<size_t>(object.sceneIndex_);
    std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = static_cast<int32_t>(index);
    }
    objects_.pop_back();
    owned->sceneIndex_ = -1;
    return owned;
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(SceneObject& object) {
    // Searched from the back: unloading removes the last root each time, so it stays O(1).
    auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    // A reverse iterator's base lies one element further on, hence the step: for B in A, B, C the
    // plain base would be C.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

}  // namespace engine
