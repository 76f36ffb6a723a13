/*
 * Loads small JSON scenes into a headless runtime and checks when component hooks run. Probe
 * components append entries of the form "label.Hook" to one shared journal, and the tests compare
 * its order or exact contents after loading, stepping frames or switching objects and components
 * on and off. Census instead records, from inside Awake, how the hierarchy looks at that moment. A
 * test interested in one action steps past the start-up entries, clears the journal and only then
 * acts, so that order has to be kept.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "Probe.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

// In its creation hook, notes the probes it finds active below it and whether the scene's
// other root can be found.
class Census : public Component {
public:
    std::vector<std::string> probesBelow;
    bool foundOtherRoot = false;

    // Labels are appended and never cleared, so a second Awake on the same component would show up
    // as repeated labels. Storing strings rather than pointers keeps the result independent of the
    // probes' lifetime.
    void Awake() override {
        std::vector<Probe*> probes;
        Owner().GetComponentsInChildren(probes);
        for (Probe* p : probes) probesBelow.push_back(p->label);
        foundOtherRoot = SceneObject::Find("other") != nullptr;
    }
};
// The test scenes ask for this component by the string "Census", so the type has to be registered
// under that name.
ENGINE_REGISTER_COMPONENT(Census);

namespace {

// The journal is shared by every probe, so it is emptied before each test; otherwise entries from
// an earlier test would satisfy or break the checks.
class LifecycleTest : public testing_support::HeadlessFixture {
protected:
    LifecycleTest() { Probe::Journal().clear(); }
    std::vector<std::string>& journal = Probe::Journal();

    // Position of the first occurrence, or SIZE_MAX when the entry is missing. SIZE_MAX compares
    // greater than every real index, so an ordering check must first rule it out for both entries.
    size_t IndexOf(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? SIZE_MAX : static_cast<size_t>(it - journal.begin());
    }
};

// One case of each kind: a with its child b is fully active, c is an inactive object, and d is an
// active object whose component is disabled.
const char* kTwoObjects = R"({"objects": [
  {"id": "a", "components": [{"type": "Probe", "label": "a"}]},
  {"id": "b", "parent": "a", "components": [{"type": "Probe", "label": "b"}]},
  {"id": "c", "active": false, "components": [{"type": "Probe", "label": "c"}]},
  {"id": "d", "components": [{"type": "Probe", "label": "d", "enabled": false}]}
]})";

TEST_F(LifecycleTest, OrderOfHooksAcrossALoadedScene) {
    LoadScene(kTwoObjects);
    // One frame of 0.02 s. It has to be long enough to contain a physics step, because the rows
    // below require a.FixedUpdate to be in the journal.
    Step(1, 0.02f);
    // Expected relative order: each row's first entry comes before its second.
    const std::pair<const char*, const char*> before[] = {
        {"a.OnValidate", "a.Awake"},                                  // fields and derived data before creation hooks
        {"d.OnValidate", "a.Awake"},   {"a.Awake", "a.OnEnable"},     // per component: Awake then OnEnable
        {"a.OnEnable", "b.Awake"},                                    // hierarchy order
        {"b.OnEnable", "a.Start"},                                    // every creation hook before any first-frame hook
        {"d.Awake", "a.Start"},        {"a.Start", "a.FixedUpdate"},  // first frame before the first physics step
        {"a.FixedUpdate", "a.Update"},                                // physics steps before the frame update
        {"b.Start", "a.FixedUpdate"},
    };
    for (const auto& [first, second] : before) {
        SCOPED_TRACE(std::string(first) + " before " + second);
        ASSERT_NE(IndexOf(first), SIZE_MAX);
        ASSERT_NE(IndexOf(second), SIZE_MAX);
        EXPECT_LT(IndexOf(first), IndexOf(second));
    }
    // The inactive object has not woken; the disabled component woke but has not started.
    EXPECT_EQ(IndexOf("c.Awake"), SIZE_MAX);
    // Awake depends on the object being active, while OnEnable, Start and Update also need the
    // component enabled.
    EXPECT_NE(IndexOf("d.Awake"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.OnEnable"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.Start"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.Update"), SIZE_MAX);
}

// A root with active and inactive children, under an inactive shelf or not; then another root.
std::string CensusScene(bool shelved, bool rootActive) {
    // When shelved, root hangs under an inactive shelf, so it can be active by its own flag and
    // still inactive in the hierarchy. Otherwise the shelf is active and empty, and root is a
    // scene root.
    return std::string(R"({"objects": [
      {"id": "shelf", "active": )") +
           (shelved ? "false" : "true") + R"(},
      {"id": "root", )" +
           (shelved ? R"("parent": "shelf", )" : "") + R"("active": )" + (rootActive ? "true" : "false") +
           R"(, "components": [{"type": "Census"}]},
      {"id": "a", "parent": "root", "components": [{"type": "Probe", "label": "a"}]},
      {"id": "a1", "parent": "a", "components": [{"type": "Probe", "label": "a1"}]},
      {"id": "off", "parent": "root", "active": false, "components": [{"type": "Probe", "label": "off"}]},
      {"id": "off1", "parent": "off", "components": [{"type": "Probe", "label": "off1"}]},
      {"id": "b", "parent": "root", "components": [{"type": "Probe", "label": "b"}]},
      {"id": "other"}
    ]})";
}

TEST_F(LifecycleTest, AwakeSeesItsSubtreeActiveAsItWillBe) {
    struct Way {
        const char* name;
        bool shelved, rootActive;                  // how the scene is loaded
        std::function<SceneObject*(Scene&)> wake;  // brings the root to life and returns it
    };
    // The two flags go to CensusScene. Where the scene load already wakes the root, the function
    // only looks it up or clones it; in the other rows the root is still asleep until the function
    // runs.
    const Way ways[] = {
        {"scene load", false, true, [](Scene& s) { return s.Find("root"); }},
        {"SetActive of the object", false, false,
         [](Scene& s) {
             SceneObject* root = s.Find("root");
             root->SetActive(true);
             return root;
         }},
        {"SetActive of its parent", true, true,
         [](Scene& s) {
             s.Find("shelf")->SetActive(true);
             return s.Find("shelf/root");
         }},
        {"moved off an inactive parent", true, true,
         [](Scene& s) {
             SceneObject* root = s.Find("shelf/root");
             root->GetTransform().SetParent(nullptr);
             return root;
         }},
        {"Instantiate", false, true, [](Scene& s) { return Instantiate(*s.Find("root")); }},
        {"Instantiate under a parent", false, true,
         [](Scene& s) { return Instantiate(*s.Find("root"), &s.Find("other")->GetTransform()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Scene& scene = LoadScene(CensusScene(way.shelved, way.rootActive));
        SceneObject* root = way.wake(scene);
        ASSERT_NE(root, nullptr);
        auto* census = root->GetComponent<Census>();
        // "off" is inactive itself and "off1" through its parent, so neither is listed. The rest
        // come parent first: a, its child a1, then b.
        EXPECT_EQ(census->probesBelow, (std::vector<std::string>{"a", "a1", "b"}));
        EXPECT_TRUE(census->foundOtherRoot);
        // Each way loads its own scene with the same ids, so the old one is unloaded and a frame
        // run before the next begins.
        Scenes().UnloadSceneAsync(scene);
        Step();
    }
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndDisabledComponentsWaitToStart) {
    LoadScene(kTwoObjects);
    Step(3);
    journal.clear();
    SceneObject* c = nullptr;
    // Walks the roots because c is inactive and a lookup through the fixture's Find is for active
    // objects, as the deactivation test below shows with b.
    for (size_t i = 0; i < Scenes().GetSceneAt(0).RootCount(); ++i)
        if (Scenes().GetSceneAt(0).Root(i).Name() == "c") c = &Scenes().GetSceneAt(0).Root(i);
    ASSERT_NE(c, nullptr);
    c->SetActive(true);
    // Checked without a step in between: activation runs both hooks inside SetActive, while Start
    // waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Step(1);
    EXPECT_NE(IndexOf("c.Start"), SIZE_MAX);

    Probe* d = FindComponent<Probe>("d");
    ASSERT_NE(d, nullptr);
    Step(2);
    EXPECT_EQ(d->updates, 0);
    // Enabling runs OnEnable at once. The next frame then gives both Start and the first Update,
    // which is why updates is 1 after a single step.
    d->SetEnabled(true);
    EXPECT_NE(IndexOf("d.OnEnable"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.Start"), SIZE_MAX);
    Step(1);
    EXPECT_NE(IndexOf("d.Start"), SIZE_MAX);
    EXPECT_EQ(d->updates, 1);
    d->SetEnabled(false);
    Step(3);
    EXPECT_EQ(d->updates, 1);  // no per-frame hooks while disabled
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameAndReferencesTurnNull) {
    LoadScene(kTwoObjects);
    Step(2);  // past every probe's first-time notes
    SceneObject* a = Find("a");
    // The references are made before the destroy, since the raw pointer a must not be used once
    // the frame has ended.
    Ref<SceneObject> weakA(a);
    Ref<Probe> weakB(FindComponent<Probe>("b"));
    journal.clear();
    Destroy(a);
    EXPECT_TRUE(weakA);  // still alive within the frame
    EXPECT_TRUE(journal.empty());
    Step(1);
    EXPECT_FALSE(weakA);
    EXPECT_FALSE(weakB);  // children go with their parent
    // OnDisable for the whole subtree, then OnDestroy, parent first.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    LoadScene(kTwoObjects);
    Ref<SceneObject> a(Find("a"));
    Destroy(a.Get(), 0.5f);
    // 0.4 s is short of the 0.5 s delay, so the object survives; the further 0.2 s brings the
    // total to 0.6 s and it is gone.
    StepSeconds(0.4f, 0.1f);
    EXPECT_TRUE(a);
    StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, DeactivationRunsOnDisableForTheSubtreeAndReactivationOnEnable) {
    LoadScene(kTwoObjects);
    Step(1);
    journal.clear();
    Find("a")->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
    // b's own flag is untouched, but an inactive parent is enough to hide it from this lookup.
    EXPECT_FALSE(Find("b"));
    journal.clear();
    // Goes through the scene, whose Find still returns the inactive a.
    Scenes().GetSceneAt(0).Find("a")->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));  // no second Awake
}

TEST_F(LifecycleTest, ObjectIdsAreUniqueAmongLiveObjects) {
    LoadScene(kTwoObjects);
    std::vector<int> ids;
    Scene& scene = Scenes().GetSceneAt(0);
    for (size_t i = 0; i < scene.RootCount(); ++i) ids.push_back(scene.Root(i).InstanceId());
    // Sorting puts equal ids side by side, so finding no equal neighbours proves there are no
    // duplicates. Only the roots a, c and d are collected, not the child b.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            // Counted before the throw, so three updates in three frames prove that the component
            // keeps being called after it has failed.
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    LoadScene(kTwoObjects);
    auto* t = Find("a")->AddComponent<Thrower>();
    Step(3);
    EXPECT_EQ(t->updates, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update failed: boom"));
    // The other probe must get its updates in the same frames, so one component's exception may
    // not cut the frame short.
    EXPECT_GE(FindComponent<Probe>("b")->updates, 3);
}

}  // namespace
