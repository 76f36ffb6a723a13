/*
 * Exercises loading and unloading through the scene manager: asynchronous requests that finish in
 * a later Step, immediate loads that throw, and the copying of objects with their references. The
 * fixture writes a small set of content files to a temporary directory, reads the build list and
 * loads main, so a test starts with one scene at index 0. Probe components record their hooks in a
 * shared journal, and the live object count shows whether a failed load left anything behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "Probe.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

class SceneTest : public testing_support::HeadlessFixture {
protected:
    // The content root and the files must be in place before the build list is read, and the list
    // before a scene is loaded by index.
    SceneTest() {
        SetContentRoot(content.Path());
        content.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/level.json"]})");
        content.Write("scenes/main.json",
                      R"({"objects": [{"id": "manager", "components": [{"type": "Probe", "label": "m"}]}]})");
        content.Write(
            "scenes/level.json",
            R"({"objects": [{"id": "ground"}, {"id": "coin", "prefab": "prefabs/coin.json", "parent": "ground"}]})");
        // The ids are local to the prefab: 'other' names the child, and a placed coin has to find
        // its own spark.
        content.Write("prefabs/coin.json", R"({"objects": [
            {"id": "coin", "tag": "Water", "components": [{"type": "Probe", "label": "coin", "other": "spark"}]},
            {"id": "spark", "parent": "coin"}]})");
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        // main holds a Probe, whose hooks from the load above would show up in the test that
        // expects an empty journal.
        Probe::Journal().clear();
    }
    testing_support::TempDir content;
};

TEST_F(SceneTest, AnAsyncLoadCompletesOnALaterFrameAndTheMainSceneStaysFirst) {
    auto op = Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Scenes().SceneCount(), 1);
    Step(1);
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_EQ(Scenes().GetSceneAt(0).BuildIndex(), 0);
    Scene& level = Scenes().GetSceneAt(1);
    EXPECT_EQ(level.Path(), "scenes/level.json");
    EXPECT_EQ(level.Name(), "level");
    EXPECT_EQ(op->GetScene(), &level);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loaded scene 1 'scenes/level.json'"));
    // The prefab instance is placed, with its internal reference pointing at its own child.
    SceneObject* coin = level.Find("ground/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Tag(), "Water");
    EXPECT_EQ(coin->GetComponent<Probe>()->other.Get(), &coin->GetTransform().Find("spark")->Owner());

    auto unload = Scenes().UnloadSceneAsync(1);
    // The unload is deferred like the load, so the scene still counts until the next step.
    EXPECT_EQ(Scenes().SceneCount(), 2);
    Step(1);
    EXPECT_TRUE(unload->Succeeded());
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Unloaded scene 1 'scenes/level.json'"));
}

TEST_F(SceneTest, LoadingALoadedSceneAgainGivesAFreshCopy) {
    Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    Step(1);
    // The first copy stays loaded, so both pointers are live when compared and cannot share an
    // address through reuse.
    SceneObject* first = Scenes().GetSceneAt(1).Find("ground");
    Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    Step(1);
    ASSERT_EQ(Scenes().SceneCount(), 3);
    SceneObject* second = Scenes().GetSceneAt(2).Find("ground");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
}

TEST_F(SceneTest, SingleModeReplacesEverythingButTheSurvivors) {
    SceneObject* manager = Scenes().GetSceneAt(0).Find("manager");
    DontDestroyOnLoad(manager);
    // The weak reference shows whether the manager outlived the load without touching a pointer
    // that may be stale.
    Ref<SceneObject> keep(manager);
    Scenes().LoadSceneAsync(1, LoadSceneMode::Single);
    Step(1);
    // The manager survives and yet the count is 1, so the place that holds it is not counted as a
    // scene.
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(Scenes().GetSceneAt(0).BuildIndex(), 1);
    EXPECT_EQ(Scenes().ActiveScene(), &Scenes().GetSceneAt(0));
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keep->ActiveInHierarchy());
}

// One faulty scene text. The name labels failures through SCOPED_TRACE, and the fragment may occur
// anywhere in the message.
struct BadScene {
    const char* name;
    const char* text;
    const char* fragment;  // expected in the error
};

TEST_F(SceneTest, MalformedScenesAreLoadErrorsThatLeaveTheLoadedScenesAlone) {
    // Several fragments spell out file, object and field path, so a change to the wording or order
    // of an error has to be made here too.
    const BadScene cases[] = {
        {"invalid JSON", R"({"objects": [)", "bad.json: invalid JSON"},
        {"unknown component", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
         "bad.json: object 'a': field 'components[0]': unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "speed": 3}]}]})",
         "bad.json: object 'a': field 'Probe.speed': unknown field"},
        {"wrong value type", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "label": 3}]}]})",
         "bad.json: object 'a': field 'Probe.label': expected a string"},
        {"missing reference", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "other": "ghost"}]}]})",
         "bad.json: object 'a': field 'Probe.other': no object with id 'ghost'"},
        {"parent cycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})", "parent cycle"},
        {"unknown object field", R"({"objects": [{"id": "a", "colour": 1}]})",
         "object 'a': field 'colour': unknown object field"},
        {"missing prefab", R"({"objects": [{"id": "a", "prefab": "prefabs/none.json"}]})", "prefabs/none.json"},
        {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "duplicate id 'a'"},
        {"bad transform", R"({"objects": [{"id": "a", "transform": {"position": [1, 2]}}]})",
         "object 'a': field 'transform.position': expected a 3D vector"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case. No step runs between the error and the comparison, so the
        // objects of a half-built scene must be gone by the time the exception has been caught.
        size_t objectsBefore = Object::LiveCount();
        try {
            Scenes().LoadSceneFromTextNow(c.text, "bad.json");
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        EXPECT_EQ(Scenes().SceneCount(), 1);
        EXPECT_EQ(Object::LiveCount(), objectsBefore) << "a half-built scene was left behind";
        EXPECT_TRUE(Probe::Journal().empty()) << "hooks ran for a scene that failed to load";
    }
    // The asynchronous path reports the same errors on the operation and in the log.
    content.Write("scenes/broken.json", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})");
    // Loaded by path, as it is not in the build list. Single mode replaces main on success, so
    // main still at index 0 shows that the failed load dropped nothing.
    auto op = Scenes().LoadSceneAsync("scenes/broken.json", LoadSceneMode::Single);
    Step(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_NE(op->Error().find("unknown component type 'Nope'"), std::string::npos);
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(Scenes().GetSceneAt(0).BuildIndex(), 0);
}

TEST_F(SceneTest, MissingFilesAndBadBuildListsAreContentErrors) {
    EXPECT_THROW(Scenes().LoadSceneNow("scenes/none.json"), ContentError);
    // A path that climbs out of the content root gives the same kind of error as a missing file.
    EXPECT_THROW(Scenes().LoadSceneNow("../outside.json"), ContentError);
    // Reading the list already checks that the files exist, before a scene is asked for. The
    // message counts from zero, so the missing second entry is scenes[1].
    content.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/gone.json"]})");
    try {
        Scenes().LoadBuildList();
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("build.json: field 'scenes[1]': no such file 'scenes/gone.json'"),
                  std::string::npos);
    }
}

TEST_F(SceneTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsThoseOutside) {
    // Three links to copy: from root to an object outside, from root to a component inside, and
    // from the child back up to root.
    Scene& scene = LoadScene(R"({"objects": [
        {"id": "outside"},
        {"id": "root", "components": [{"type": "Probe", "label": "root", "other": "outside", "peer": "child"}]},
        {"id": "child", "parent": "root", "components": [{"type": "Probe", "label": "child", "other": "root"}]}]})");
    SceneObject* root = scene.Find("root");
    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    Probe* copyRoot = copy->GetComponent<Probe>();
    SceneObject& copyChild = copy->GetTransform().Child(0).Owner();
    EXPECT_EQ(copyRoot->label, "root");
    EXPECT_EQ(copyRoot->other.Get(), scene.Find("outside"));           // outside: kept
    EXPECT_EQ(copyRoot->peer.Get(), copyChild.GetComponent<Probe>());  // inside: remapped
    EXPECT_EQ(copyChild.GetComponent<Probe>()->other.Get(), copy);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    Step(1);
    EXPECT_GE(copyRoot->updates, 1);
}

}  // namespace
