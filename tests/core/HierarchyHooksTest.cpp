// Hooks that change the hierarchy while the engine is activating, deactivating or destroying.
#include <gtest/gtest.h>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// A component whose hooks run whatever the test gives them.
class Scripted : public Component {
public:
    // A hook left unset does nothing. The counters go up before the script is called, so a script
    // that triggers further hooks already sees its own call counted.
    std::function<void(Scripted&)> awake, onEnable, update, onDisable, onDestroy;
    int enables = 0, disables = 0, destroys = 0, updates = 0;

    void Awake() override {
        if (awake) awake(*this);
    }
    void OnEnable() override {
        ++enables;
        if (onEnable) onEnable(*this);
    }
    void Update() override {
        ++updates;
        if (update) update(*this);
    }
    void OnDisable() override {
        ++disables;
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        ++destroys;
        if (onDestroy) onDestroy(*this);
    }
};

// Never finishes by itself, so it leaves the scheduler only when something stops it. It keeps a
// reference to `ticks`, which must outlive the routine.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

class HierarchyHooksTest : public testing_support::HeadlessFixture {
protected:
    HierarchyHooksTest() { LoadScene(R"({"objects": []})"); }
};

TEST_F(HierarchyHooksTest, ChildDetachedWhileItsParentIsDestroyedIsDestroyedToo) {
    for (const char* hook : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* child = SceneObject::Create("child");
        child->GetTransform().SetParent(&parent->GetTransform());
        auto* script = parent->AddComponent<Scripted>();
        Ref<SceneObject> childRef(child);
        // The child becomes a root while its parent is being torn down. Leaving that late must not
        // save it, whether it happens in OnDisable or in OnDestroy.
        auto detach = [child](Scripted&) { child->GetTransform().SetParent(nullptr); };
        (std::string(hook) == "OnDisable" ? script->onDisable : script->onDestroy) = detach;
        Destroy(parent);
        Step();
        EXPECT_FALSE(childRef);
        EXPECT_EQ(Find("child"), nullptr);
    }
}

TEST_F(HierarchyHooksTest, ObjectAdoptedByADyingParentIsDestroyedWithItsHooksAndRoutines) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* outsider = SceneObject::Create("outsider");
    auto* adopted = outsider->AddComponent<Scripted>();
    int ticks = 0, destroys = 0;
    adopted->StartRoutine(Forever(ticks));
    adopted->onDestroy = [&destroys](Scripted&) { ++destroys; };
    // The reverse of the test above: an object that was not part of the destroy joins the parent
    // from within its OnDestroy. It must get its own OnDestroy once and lose its running routine,
    // not stay behind attached to a freed parent.
    parent->AddComponent<Scripted>()->onDestroy = [parent, outsider](Scripted&) {
        outsider->GetTransform().SetParent(&parent->GetTransform());
    };
    Ref<Scripted> adoptedRef(adopted);
    Destroy(parent);
    Step();
    EXPECT_FALSE(adoptedRef);
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
    Step(3);  // a routine left behind would resume on a freed owner
}

TEST_F(HierarchyHooksTest, ComponentAddedByADestroyHookDoesNotBreakTheDestroy) {
    for (int hook = 0; hook < 2; ++hook) {
        SCOPED_TRACE(hook == 0 ? "OnDisable" : "OnDestroy");
        SceneObject* o = SceneObject::Create("dying");
        auto* script = o->AddComponent<Scripted>();
        o->AddComponent<Scripted>();  // a component after the one whose hook adds more
        // The object's component list grows while its components are being shut down. The added
        // components have no scripts, so they add nothing further and the destroy can end.
        auto addMany = [](Scripted& self) {
            for (int i = 0; i < 8; ++i) self.Owner().AddComponent<Scripted>();
        };
        (hook == 0 ? script->onDisable : script->onDestroy) = addMany;
        Ref<SceneObject> ref(o);
        Destroy(o);
        Step();
        EXPECT_FALSE(ref);
    }
}

TEST_F(HierarchyHooksTest, OnDisableThatReactivatesTheObjectLeavesEveryComponentEnabled) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* first = parent->AddComponent<Scripted>();
    auto* second = parent->AddComponent<Scripted>();
    // The nested SetActive(true) runs before the outer SetActive(false) has returned, when
    // `second` may not have been reached yet. The later request wins, so the outer call must not
    // go on to disable what the inner one enabled. The `once` flag limits this to the first
    // OnDisable.
    first->onDisable = [parent, once = true](Scripted&) mutable {
        if (once) {
            once = false;
            parent->SetActive(true);
        }
    };
    parent->SetActive(false);
    EXPECT_TRUE(parent->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_TRUE(first->IsActiveAndEnabled());
    EXPECT_TRUE(second->IsActiveAndEnabled());
}

TEST_F(HierarchyHooksTest, ToggledObjectUpdatesOncePerFrame) {
    SceneObject* self = SceneObject::Create("self");
    SceneObject* other = SceneObject::Create("other");
    auto* watched = other->AddComponent<Scripted>();
    auto* toggler = self->AddComponent<Scripted>();
    // Startup is over before counting begins, so the frame measured below is an ordinary one.
    Step();  // both started
    int selfUpdates = 0;
    // Switching an object off and on takes its components out of the update and back in during the
    // same pass. Neither the object toggling itself nor the other one may get a second update from
    // that, or miss its only one.
    toggler->update = [&](Scripted& s) {
        if (++selfUpdates > 10) return;  // a runaway pass stops here
        other->SetActive(false);
        other->SetActive(true);
        s.Owner().SetActive(false);
        s.Owner().SetActive(true);
    };
    int before = watched->updates;
    Step();
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(watched->updates - before, 1);
}

TEST_F(HierarchyHooksTest, DestroyOfAComponentAndItsObjectInOneFrame) {
    for (bool componentFirst : {true, false}) {
        SCOPED_TRACE(componentFirst ? "component first" : "object first");
        SceneObject* o = SceneObject::Create("o");
        auto* c = o->AddComponent<Scripted>();
        // Counted in locals because the component and its own counters are gone after the step.
        int destroys = 0, disables = 0;
        c->onDestroy = [&](Scripted&) { ++destroys; };
        c->onDisable = [&](Scripted&) { ++disables; };
        // Destroy only marks its target and the next step carries it out, so the second call still
        // gets a valid pointer. The component is then due twice, by itself and through its object,
        // yet each hook must run once.
        if (componentFirst) {
            Destroy(c);
            Destroy(o);
        } else {
            Destroy(o);
            Destroy(c);
        }
        Step();
        EXPECT_EQ(destroys, 1);
        EXPECT_EQ(disables, 1);
        EXPECT_EQ(Find("o"), nullptr);
    }
}

TEST_F(HierarchyHooksTest, AwakeThatDestroysOrDeactivatesASiblingBeforeItWakes) {
    SceneObject* root = SceneObject::Create("root");
    // Below an inactive root the components added later do not wake until the root is activated.
    // That lets the Awake of `a`, the first child, act on `b` before `b` has woken.
    root->SetActive(false);
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    a->GetTransform().SetParent(&root->GetTransform());
    b->GetTransform().SetParent(&root->GetTransform());
    auto* bScript = b->AddComponent<Scripted>();
    a->AddComponent<Scripted>()->awake = [b](Scripted&) { b->SetActive(false); };
    root->SetActive(true);
    EXPECT_EQ(bScript->enables, 0);
    a->SetActive(false);
    // Here `a` leaves the root first and the root is destroyed afterwards, so `a` survives. In the
    // first test the child left only once the destroy was under way, and went with its parent.
    a->AddComponent<Scripted>()->onEnable = [root](Scripted& s) {
        s.Owner().GetTransform().SetParent(nullptr);
        Destroy(root);
    };
    a->SetActive(true);
    Ref<SceneObject> rootRef(root);
    Step();
    EXPECT_FALSE(rootRef);
    EXPECT_NE(Find("a"), nullptr);
    EXPECT_EQ(Find("root"), nullptr);
}

TEST_F(HierarchyHooksTest, AChildThatLeavesItsParentInAHookDoesNotMakeItsSiblingMissTheChange) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    Scripted* scripts[3];
    for (int i = 0; i < 3; ++i) {
        // When a child leaves, the siblings after it move down one place. If child0 leaves during
        // the walk, child1 takes index 0, and a plain loop going on to index 1 would pass it over.
        SceneObject* child = parent->GetScene().CreateObject("child" + std::to_string(i), &parent->GetTransform());
        scripts[i] = child->AddComponent<Scripted>();
    }
    auto leave = [](Scripted& s) { s.Owner().GetTransform().SetParent(nullptr); };
    scripts[0]->onEnable = leave;
    parent->SetActive(true);
    for (Scripted* s : scripts) EXPECT_TRUE(s->IsActiveAndEnabled());
    // The parent now holds only child1 and child2. This time child1 leaves from OnDisable, and as
    // a root it no longer has an inactive parent, so it must end up enabled again while child2
    // stays off.
    scripts[0]->onEnable = nullptr;
    scripts[1]->onDisable = leave;
    parent->SetActive(false);
    EXPECT_TRUE(scripts[0]->IsActiveAndEnabled());  // left on activation
    EXPECT_TRUE(scripts[1]->IsActiveAndEnabled());  // left on deactivation, now a root
    EXPECT_FALSE(scripts[2]->IsActiveAndEnabled());
    EXPECT_FALSE(scripts[2]->Owner().ActiveInHierarchy());
}

}  // namespace

namespace {

TEST_F(HierarchyHooksTest, AwakeThatChangesAChildNotYetWokenLeavesItAsTheChangeSays) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& child)> change;  // done by the parent's Awake
        bool childEnabled;
    };
    const Case cases[] = {
        {"moved to the scene root", [](SceneObject& c) { c.GetTransform().SetParent(nullptr); }, true},
        {"moved under an inactive object",
         [](SceneObject& c) {
             SceneObject* shelf = SceneObject::Create("shelf");
             shelf->SetActive(false);
             c.GetTransform().SetParent(&shelf->GetTransform());
         },
         false},
        {"deactivated", [](SceneObject& c) { c.SetActive(false); }, false},
        {"destroyed", [](SceneObject& c) { Destroy(&c); }, false},
        {"given one more component", [](SceneObject& c) { c.AddComponent<Scripted>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("parent");
        // Keeping the parent inactive holds back every Awake until both scripts are in place. On
        // activation the parent's Awake changes the child before the child's own component has
        // woken.
        parent->SetActive(false);
        SceneObject* child = parent->GetScene().CreateObject("child", &parent->GetTransform());
        auto* childScript = child->AddComponent<Scripted>();
        parent->AddComponent<Scripted>()->awake = [&](Scripted&) { c.change(*child); };
        parent->SetActive(true);
        // In the destroyed case the child can still be read here, since it is not freed until the
        // step below.
        EXPECT_EQ(childScript->enables, c.childEnabled ? 1 : 0);
        EXPECT_EQ(child->ActiveInHierarchy(), c.childEnabled);
        for (size_t i = 1; i < child->ComponentCount(); ++i)
            EXPECT_EQ(child->ComponentAt(i).IsActiveAndEnabled(), c.childEnabled) << "component " << i;
        // Becomes empty in the destroyed case, which is why the check after the step is
        // conditional.
        Ref<Scripted> script(childScript);
        Step();
        if (script) {
            EXPECT_EQ(script->enables, c.childEnabled ? 1 : 0);  // woken once, not again later
        }
        Destroy(parent);
        // A child moved out of the parent is not destroyed with it and would remain for the next
        // case. If the child is already gone, the reference is empty and null is passed instead.
        Destroy(script ? &script->Owner() : nullptr);
        Step();
    }
}

}  // namespace
