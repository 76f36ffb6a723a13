#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Runtime* current = nullptr;

// Runs a hook; an exception from game code is logged against its component, never propagated.
template <class Fn>
inline void Guarded(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " failed: " + e.what(), &c);
    } catch (...) {
        Log::Error(std::string(hook) + " failed with an unknown exception", &c);
    }
}

// A function-local static is built on first use, so a module may register from a static
// initializer in another source file, whatever the initialization order.
std::vector<Runtime::ModuleSetup>& ModuleSetups() {
    static std::vector<Runtime::ModuleSetup> setups;
    return setups;
}

constexpr int PassOf(uint8_t bit) { return bit == Component::kUpdate ? 0 : bit == Component::kFixedUpdate ? 1 : 2; }

// The walks over a level's objects as it loads take a miss per object, component and transform
// once a level outgrows the caches; asking for what comes a few entries ahead lets those misses
// overlap. Each asks for the first 128 bytes of the target (its own fields and the flags read).
constexpr size_t kFetchAhead = 8;
inline void Prefetch(const void* p) {
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
    __builtin_prefetch(static_cast<const char*>(p) + 127);
}
}  // namespace

Runtime::Runtime(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {
    if (current) Log::Warning("A second runtime replaces the current one");
    Runtime* previous = current;
    // Set before the scene manager and the setups are created or run, so code they call can
    // already use Current(). The catch below restores the old value because the destructor does
    // not run when a constructor throws.
    current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
    try {
        RunModuleSetups();
    } catch (...) {
        current = previous;
        throw;
    }
}

void Runtime::AddModuleSetup(ModuleSetup setup) { ModuleSetups().push_back(setup); }

void Runtime::RunModuleSetups() {
    // A setup must not call AddModuleSetup: growing the vector would invalidate this loop's
    // iterators.
    for (ModuleSetup setup : ModuleSetups()) setup(*this);
}

void Runtime::SetContentRoot(std::filesystem::path root) {
    contentRoot_ = std::move(root);
    // The setups run on a runtime they have already configured, so they must tolerate being
    // repeated. The new root is stored first so that they read it.
    RunModuleSetups();
}

Runtime::~Runtime() {
    shuttingDown_ = true;
    routines_.StopAll();
    scenes_->UnloadEverything();
    FlushDestroys();
    scenes_.reset();
    // Systems go last, newest first, after every component that used them.
    frame_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (current == this) current = nullptr;
}

Runtime* Runtime::Current() { return current; }

size_t Runtime::PassCount(int hookBit) const {
    const auto& list = passes_[PassOf(static_cast<uint8_t>(hookBit))];
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](Component* c) { return c != nullptr; }));
}

size_t Runtime::PendingStartCount() const {
    return static_cast<size_t>(
        std::count_if(startQueue_.begin(), startQueue_.end(), [](Component* c) { return c != nullptr; }));
}

// After the systems of a lower or equal order. A system created while a step runs takes its turn
// in that step when its place is still ahead; the system running keeps its own turn.
void Runtime::AddToFrame(EngineSystem& system, const std::type_info& type, int order) {
    const auto at = std::upper_bound(frame_.begin(), frame_.end(), order,
                                     [](int value, const FrameEntry& e) { return value < e.order; });
    const size_t index = static_cast<size_t>(at - frame_.begin());
    frame_.insert(at, {order, &type, &system});
    if (runningSystem_ != kNoSystemRunning && index <= runningSystem_) ++runningSystem_;
}

template <class Fn>
void Runtime::RunSystems(Fn hook) {
    for (runningSystem_ = 0; runningSystem_ < frame_.size(); ++runningSystem_) hook(*frame_[runningSystem_].system);
    runningSystem_ = kNoSystemRunning;
}

std::vector<const std::type_info*> Runtime::SystemsInFrameOrder() const {
    std::vector<const std::type_info*> types;
    for (const FrameEntry& e : frame_) types.push_back(e.type);
    return types;
}

void Runtime::Frame(float unscaledDeltaTime) {
    clock_.BeginFrame(unscaledDeltaTime);
    RunSystems([](EngineSystem& s) { s.BeginFrame(); });

    scenes_->ApplyCompleted();
    RunStarts();

    while (clock_.TakeFixedStep()) {
        clock_.inFixedStep = true;
        RunPass(1, [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        RunSystems([this](EngineSystem& s) { s.PhysicsStep(clock_.fixedDeltaTime); });
        clock_.inFixedStep = false;
    }

    RunPass(0, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    routines_.ResumeReady(clock_.frameCount, clock_.time, clock_.unscaledTime);
    RunSystems([this](EngineSystem& s) { s.TweenPass(clock_.deltaTime, clock_.unscaledDeltaTime); });
    RunPass(2, [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    RunSystems([](EngineSystem& s) { s.AfterLateUpdate(); });
    RunSystems([](EngineSystem& s) { s.Render(); });

    // Delayed destroys whose time has come join this frame's deferred destroys.
    if (!delayedDestroys_.empty()) {
        for (size_t i = 0; i < delayedDestroys_.size();) {
            if (clock_.time + 1e-9 >= delayedDestroys_[i].time) {
                if (Object* o = delayedDestroys_[i].target.Get()) QueueDestroy(*o);
                delayedDestroys_[i] = delayedDestroys_.back();
                delayedDestroys_.pop_back();
            } else {
                ++i;
            }
        }
    }
    FlushDestroys();
    RunSystems([](EngineSystem& s) { s.EndFrame(); });
}

void Runtime::RunStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        if (i + kFetchAhead < startQueue_.size() && startQueue_[i + kFetchAhead])
            Prefetch(startQueue_[i + kFetchAhead]);
        Component* c = startQueue_[i];
        if (!c) continue;
        startQueue_[i] = nullptr;
        c->startQueueIndex_ = -1;
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
        if (!c->live_) continue;
        for (uint8_t bit : {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate}) {
            int pass = PassOf(bit);
            if ((c->hooks_ & bit) && c->passIndex_[pass] < 0) {
                c->passIndex_[pass] = static_cast<int32_t>(passes_[pass].size());
                passes_[pass].push_back(c);
            }
        }
    }
    startQueue_.clear();
}

template <class Fn>
void Runtime::RunPass(int pass, Fn hook) {
    // While the depth is above zero, Unlist only leaves null holes, so the positions this loop
    // depends on do not shift.
    ++passDepth_[pass];
    std::vector<Component*>& list = passes_[pass];
    // Components listed during the pass (re-enabled by a hook) wait for the next one, so a
    // hook that toggles an object cannot run it twice or keep the pass going for ever.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = list[i]) hook(*c);
    }
    --passDepth_[pass];
    if (passDirty_[pass] && passDepth_[pass] == 0) CompactPass(pass);
}

// Closes the holes while keeping order, and rewrites the stored indices: [A, null, B] becomes [A,
// B] and B's index goes from 2 to 1. Must not run during a pass over the same list.
void Runtime::CompactPass(int pass) {
    std::vector<Component*>& list = passes_[pass];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->passIndex_[pass] = static_cast<int32_t>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    passDirty_[pass] = false;
}

// ---- activation -------------------------------------------------------------------------

void Runtime::Activate(SceneObject& root) {
    SceneObject* const roots[] = {&root};
    Activate(roots);
}

// Every object that becomes active is marked first, so a creation hook sees the hierarchy as it
// will be (its active children active); then the hooks run per object in hierarchy order.
void Runtime::Activate(std::span<SceneObject* const> roots) {
    const size_t first = activating_.size();
    for (SceneObject* root : roots)
        if (!root->activeInHierarchy_) MarkActive(*root);
    // Hooks may activate more; those calls use (and give back) the list beyond `end`.
    const size_t end = activating_.size();
    for (size_t i = first; i < end; ++i) {
        // In three stages, each reading only what the one before fetched: the object, its list
        // of components, the components.
        if (i + 3 * kFetchAhead < end) Prefetch(activating_[i + 3 * kFetchAhead]);
        if (i + 2 * kFetchAhead < end) __builtin_prefetch(activating_[i + 2 * kFetchAhead]->components_.data());
        if (i + kFetchAhead < end)
            for (const auto& c : activating_[i + kFetchAhead]->components_) Prefetch(c.get());
        SceneObject& object = *activating_[i];
        if (!object.activationPending_) continue;  // deactivated by a hook, or already done
        object.activationPending_ = false;
        if (object.destroyPending_) {
            Deactivate(object);  // destroyed by a hook before it woke
            continue;
        }
        for (size_t k = 0; k < object.components_.size() && object.activeInHierarchy_; ++k)
            ActivateComponent(*object.components_[k]);
    }
    activating_.resize(first);
}

void Runtime::MarkActive(SceneObject& object) {
    object.activeInHierarchy_ = true;
    object.activationPending_ = true;
    activating_.push_back(&object);
    const std::vector<Transform*>& children = object.GetTransform().children_;
    for (Transform* childTransform : children) __builtin_prefetch(childTransform);
    for (Transform* childTransform : children) {
        SceneObject& child = childTransform->Owner();
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.destroyPending_) MarkActive(child);
    }
}

void Runtime::ActivateComponent(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        // Set before the hook so that re-entry cannot run Awake twice. Awake also runs for a
        // disabled component; only OnEnable needs enabled_.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void Runtime::Deactivate(SceneObject& object) {
    object.activeInHierarchy_ = false;
    // Cancels hooks still due from an Activate further up the call stack, which skips objects no
    // longer pending.
    object.activationPending_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.activeInHierarchy_) return;  // a hook activated it again
        Component& c = *object.components_[i];
        routines_.StopAllOwnedBy(&c);
        if (c.live_) DisableComponent(c);
    }
    Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.children_.size();) {
        if (object.activeInHierarchy_) return;
        Transform* childTransform = t.children_[i];
        SceneObject& child = childTransform->Owner();
        if (child.activeInHierarchy_) Deactivate(child);
        // Advances only if the same child is still here. If A's hook moves A out of [A, B], B
        // slides to index 0 and must be visited there.
        if (i < t.children_.size() && t.children_[i] == childTransform) ++i;
    }
}

void Runtime::EnableComponent(Component& c) {
    c.live_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    // OnEnable may have disabled the component again; listing it now would update a component that
    // is not live.
    if (!c.live_) return;
    if (c.started_) {
        for (uint8_t bit : {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate}) {
            int pass = PassOf(bit);
            if ((c.hooks_ & bit) && c.passIndex_[pass] < 0) {
                c.passIndex_[pass] = static_cast<int32_t>(passes_[pass].size());
                passes_[pass].push_back(&c);
            }
        }
    } else if (c.startQueueIndex_ < 0) {
        c.startQueueIndex_ = static_cast<int32_t>(startQueue_.size());
        startQueue_.push_back(&c);
    }
}

void Runtime::DisableComponent(Component& c) {
    // Cleared and unlisted before OnDisable, so a hook that re-enables the component gets a fresh
    // listing that is not removed afterwards. Routines are not stopped here; Deactivate and the
    // destroy functions do that first.
    c.live_ = false;
    Unlist(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::Unlist(Component& c) {
    for (int pass = 0; pass < 3; ++pass) {
        if (c.passIndex_[pass] < 0) continue;
        passes_[pass][static_cast<size_t>(c.passIndex_[pass])] = nullptr;
        c.passIndex_[pass] = -1;
        passDirty_[pass] = true;
        if (passDepth_[pass] == 0) CompactPass(pass);
    }
    if (c.startQueueIndex_ >= 0) {
        // Nulled rather than erased: erasing would shift the slots that other components' indices
        // point to, and RunStarts may be walking the queue.
        startQueue_[static_cast<size_t>(c.startQueueIndex_)] = nullptr;
        c.startQueueIndex_ = -1;
    }
}

// ---- destruction ------------------------------------------------------------------------

void Runtime::QueueDestroy(Object& object) {
    const SceneObject* owner = dynamic_cast<SceneObject*>(&object);
    if (auto* c = dynamic_cast<Component*>(&object)) owner = c->owner_;
    if (owner && owner->scene_->template_) {
        Log::Error("A prefab template cannot be destroyed; destroy its copies instead", &object);
        return;
    }
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        if (so->destroyPending_) return;
        // Marked when queued, not when freed, so activation and Scene::Find pass over the object
        // at once and a second Destroy is ignored.
        so->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->destroyPending_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed; destroy its object instead", c);
            return;
        }
        c->destroyPending_ = true;
    }
    destroyQueue_.push_back(Ref<Object>(&object));
}

void Runtime::FlushDestroys() {
    // Hooks may destroy more; keep going until the queue stays empty.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // An entry can outlive its target, such as a component queued after its own object, so
        // null is skipped.
        Object* o = destroyQueue_[i].Get();
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyObjectNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    destroyQueue_.clear();
}

void Runtime::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    // Makes repeated visits harmless, which lets DestroyObjectNow rescan the hierarchy and pick up
    // only newcomers.
    if (root.destroying_) return;
    root.destroying_ = true;
    out.push_back(&root);
    Transform& t = root.GetTransform();
    for (Transform* child : t.children_) CollectSubtree(child->Owner(), out);
}

void Runtime::DestroyObjectNow(SceneObject& object) {
    std::vector<SceneObject*> dying;
    // Borrows the scratch buffer's capacity. A nested call would find scratch_ empty and work on
    // its own list.
    dying.swap(scratch_);
    dying.clear();
    CollectSubtree(object, dying);
    // Hooks may re-parent: an object moved out of the dying subtree still dies, and one moved
    // under it dies with it, after its own hooks. Hooks may also add components, so the lists
    // are walked by index.
    for (size_t done = 0; done < dying.size();) {
        // One round covers [done, end): everything in it is disabled before any OnDestroy runs. If
        // hooks move a two-object branch under three dying objects, the first round covers 0 to 3
        // and the next 3 to 5.
        const size_t end = dying.size();
        for (size_t i = done; i < end; ++i) dying[i]->destroyPending_ = true;
        for (size_t i = done; i < end; ++i) {
            SceneObject* o = dying[i];
            o->activeInHierarchy_ = false;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component& c = *o->components_[k];
                routines_.StopAllOwnedBy(&c);
                if (c.live_) DisableComponent(c);
            }
        }
        for (size_t i = done; i < end; ++i) {
            SceneObject* o = dying[i];
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component& c = *o->components_[k];
                // OnDestroy is paired with Awake: a component that never woke gets neither.
                if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
        }
        done = end;
        for (size_t i = 0; i < dying.size(); ++i)
            for (size_t k = 0; k < dying[i]->GetTransform().children_.size(); ++k)
                CollectSubtree(dying[i]->GetTransform().children_[k]->Owner(), dying);
    }
    // Detach every dying object whose parent lives on, then free them all.
    for (SceneObject* o : dying) {
        Transform& t = o->GetTransform();
        if (t.parent_ && !t.parent_->Owner().destroying_) {
            auto& siblings = t.parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
            t.parent_->MarkDirty();
        } else if (!t.parent_) {
            o->GetScene().RemoveRoot(*o);
        }
    }
    for (SceneObject* o : dying) {
        // A hook may have enabled a component again, so unlist once more; otherwise a pass or the
        // start queue would keep a pointer to freed memory.
        for (auto& c : o->components_) Unlist(*c);
        o->GetTransform().children_.clear();
        o->GetTransform().parent_ = nullptr;
    }
    for (SceneObject* o : dying) o->GetScene().Release(*o);  // frees it
    dying.clear();
    scratch_.swap(dying);
}

void Runtime::DestroyComponentNow(Component& c) {
    SceneObject& owner = c.Owner();
    routines_.StopAllOwnedBy(&c);
    if (c.live_) DisableComponent(c);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    Unlist(c);
    auto& list = owner.components_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &c) {
            // The list owns the component, so erasing frees it and c must not be used afterwards.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void Destroy(Object* object, float delaySeconds) {
    Runtime* r = Runtime::Current();
    if (!object || !r) return;
    if (delaySeconds > 0.0f) {
        // The delay runs on clock_.time, the clock Frame compares with. The object is not marked
        // as pending until then, so it goes on behaving normally.
        r->delayedDestroys_.push_back({Ref<Object>(object), r->clock_.time + delaySeconds});
        return;
    }
    r->QueueDestroy(*object);
}

}  // namespace engine
