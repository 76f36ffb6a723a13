/*
 * Copies object trees in two passes and brings the copies into a scene. CopyObject makes the
 * objects, transforms and components and fills `map` and `pairs` on its way down. CopySubtree
 * copies the fields afterwards, when the copies that references may have to point at are already
 * in `map`. Instantiate does this in the staging scene and moves only the finished copy out, under
 * a parent or as a root of the active scene.
 */
#include "engine/assets/ObjectCopier.h"

#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
using Pairs = std::vector<std::pair<const Component*, Component*>>;

SceneObject& CopyObject(const SceneObject& src, Scene& scene, Transform* parent, RemapTable& map, Pairs& pairs) {
    SceneObject& copy = *scene.CreateObject(src.Name(), parent);
    copy.SetTag(src.Tag());
    copy.SetLayer(src.Layer());
    copy.SetActive(src.ActiveSelf());
    const Transform& srcTransform = src.GetTransform();
    // typeid gives the dynamic type, so only a transform of a derived class is replaced. This
    // comes before `t` is taken below, because `t` has to be the transform that stays.
    if (typeid(srcTransform) != typeid(Transform)) {
        if (const ComponentType* type = ComponentRegistry::Instance().Find(typeid(srcTransform))) {
            std::unique_ptr<Component> made = type->create();
            copy.ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())), *type->info);
            pairs.emplace_back(&srcTransform, &copy.GetTransform());
        }
    }
    Transform& t = copy.GetTransform();
    t.SetLocalPosition(srcTransform.LocalPosition());
    t.SetLocalRotation(srcTransform.LocalRotation());
    t.SetLocalScale(srcTransform.LocalScale());
    map[&src] = &copy;
    map[&srcTransform] = &t;
    for (size_t i = 1; i < src.ComponentCount(); ++i) {
        const Component& c = src.ComponentAt(i);
        if (c.IsDestroyPending()) continue;
        const ComponentType* type = ComponentRegistry::Instance().Find(typeid(c));
        if (!type) {
            Log::Error("Instantiate: component '" + std::string(c.TypeName()) + "' is not registered and is not copied",
                       &src);
            continue;
        }
        Component* made = type->AddTo(copy);
        made->SetEnabled(c.Enabled());
        map[&c] = made;
        pairs.emplace_back(&c, made);
    }
    for (size_t i = 0; i < srcTransform.ChildCount(); ++i)
        CopyObject(srcTransform.Child(i).Owner(), scene, &t, map, pairs);
    return copy;
}
}  // namespace

SceneObject& CopySubtree(const SceneObject& original, Scene& target, RemapTable& map) {
    Pairs pairs;
    SceneObject& root = CopyObject(original, target, nullptr, map, pairs);
    for (const auto& [from, to] : pairs) {
        // CopyObject puts only components of registered types into `pairs`, so this lookup needs
        // no null check.
        const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*from));
        for (const FieldInfo& field : type->fields) field.copy(*from, *to, map);
    }
    return root;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    Runtime* r = Runtime::Current();
    if (!r) return nullptr;
    SceneManager& scenes = r->Scenes();
    Scene& staging = scenes.Staging();
    RemapTable map;
    SceneObject& copy = CopySubtree(original, staging, map);
    Transform& t = copy.GetTransform();
    if (parent) {
        t.SetParent(parent, false);
        return &copy;
    }
    const Transform& from = original.GetTransform();
    // The copy becomes a root, so the original's world placement is written as its local one:
    // local x 1 under an unrotated, unscaled parent at x 5 becomes 6.
    t.SetLocalPosition(from.Position());
    t.SetLocalRotation(from.Rotation());
    t.SetLocalScale(from.LossyScale());
    Scene* active = scenes.ActiveScene();
    if (!active) {
        Log::Error("Instantiate: no scene is loaded");
        // The copy still sits in the staging scene and would stay there if it were not destroyed.
        Destroy(&copy);
        return nullptr;
    }
    active->TakeRoot(copy);
    return &copy;
}

}  // namespace engine
