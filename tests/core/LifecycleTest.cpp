#include <algorithm>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Runtime.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

class LifecycleTest : public testing_support::HeadlessFixture {
protected:
    LifecycleTest() { Probe::Journal().clear(); }
    std::vector<std::string>& journal = Probe::Journal();

    size_t IndexOf(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? SIZE_MAX : static_cast<size_t>(it - journal.begin());
    }
};

const char* kTwoObjects = R"({"objects": [
  {"id": "a", "components": [{"type": "Probe", "label": "a"}]},
  {"id": "b", "parent": "a", "components": [{"type": "Probe", "label": "b"}]},
  {"id": "c", "active": false, "components": [{"type": "Probe", "label": "c"}]},
  {"id": "d", "components": [{"type": "Probe", "label": "d", "enabled": false}]}
]})";

TEST_F(LifecycleTest, OrderOfHooksAcrossALoadedScene) {
    LoadScene(kTwoObjects);
    Step(1, 0.02f);
    // Expected relative order: each row's first entry comes before its second.
    const std::pair<const char*, const char*> before[] = {
        {"a.OnValidate", "a.Awake"},     // fields and derived data before creation hooks
        {"d.OnValidate", "a.Awake"},
        {"a.Awake", "a.OnEnable"},       // per component: Awake then OnEnable
        {"a.OnEnable", "b.Awake"},       // hierarchy order
        {"b.OnEnable", "a.Start"},       // every creation hook before any first-frame hook
        {"d.Awake", "a.Start"},
        {"a.Start", "a.FixedUpdate"},    // first frame before the first physics step
        {"a.FixedUpdate", "a.Update"},   // physics steps before the frame update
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
    EXPECT_NE(IndexOf("d.Awake"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.OnEnable"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.Start"), SIZE_MAX);
    EXPECT_EQ(IndexOf("d.Update"), SIZE_MAX);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndDisabledComponentsWaitToStart) {
    LoadScene(kTwoObjects);
    Step(3);
    journal.clear();
    SceneObject* c = nullptr;
    for (size_t i = 0; i < Scenes().GetSceneAt(0).RootCount(); ++i)
        if (Scenes().GetSceneAt(0).Root(i).Name() == "c") c = &Scenes().GetSceneAt(0).Root(i);
    ASSERT_NE(c, nullptr);
    c->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Step(1);
    EXPECT_NE(IndexOf("c.Start"), SIZE_MAX);

    Probe* d = FindComponent<Probe>("d");
    ASSERT_NE(d, nullptr);
    Step(2);
    EXPECT_EQ(d->updates, 0);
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
    EXPECT_FALSE(Find("b"));
    journal.clear();
    Scenes().GetSceneAt(0).Find("a")->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));  // no second Awake
}

TEST_F(LifecycleTest, ObjectIdsAreUniqueAmongLiveObjects) {
    LoadScene(kTwoObjects);
    std::vector<int> ids;
    Scene& scene = Scenes().GetSceneAt(0);
    for (size_t i = 0; i < scene.RootCount(); ++i) ids.push_back(scene.Root(i).InstanceId());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    LoadScene(kTwoObjects);
    auto* t = Find("a")->AddComponent<Thrower>();
    Step(3);
    EXPECT_EQ(t->updates, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update failed: boom"));
    EXPECT_GE(FindComponent<Probe>("b")->updates, 3);
}

}  // namespace
