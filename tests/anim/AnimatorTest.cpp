/*
 * Drives an Animator through a small controller and reads the result from the pose of a child
 * object, whose height tells which state is playing and how far. SetUp writes the files, loads the
 * scene and keeps pointers to the animator and the child's transform; the tests then set
 * parameters, step time and check state and height. Another test feeds in faulty controllers and
 * checks the error text. The last fixture writes nothing and instead loads the controllers found
 * in the runtime's own content folder.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/ContentError.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Animator;
using engine::Vector3;

// Idle holds Body at y 0; Run moves it from y 1 to y 2 over a second and loops; Attack (any
// state, on the trigger) raises it to y 5 and returns to Idle when its clip has played.
const char* kController = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "animations/idle.json"}, {"name": "Run", "clip": "animations/run.json"},
             {"name": "Attack", "clip": "animations/attack.json"}, {"name": "Floating", "clip": "animations/float.json"}],
  "transitions": [
    {"from": "Idle", "to": "Run", "duration": 0.2, "conditions": [{"parameter": "Run", "is": true}]},
    {"from": "Run", "to": "Idle", "duration": 0, "conditions": [{"parameter": "Run", "is": false}]},
    {"from": "Any State", "to": "Attack", "duration": 0, "conditions": [{"parameter": "Attack"}]},
    {"from": "Attack", "to": "Idle", "duration": 0, "exitTime": 1}]})";

// The clips address their target by the path 'Body', so the child's name and its place under the
// animator's object must match the tracks.
const char* kScene = R"({"objects": [
  {"id": "hero", "name": "Hero", "components": [{"type": "Animator", "controller": "animations/hero.json"}]},
  {"id": "body", "name": "Body", "parent": "hero"}]})";

class AnimatorTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        content.Write("animations/hero.json", kController);
        // A key is time, x, y, z. This track has a single key at time 0, so the clip states its
        // length itself.
        content.Write("animations/idle.json",
                      R"({"tracks": [{"path": "Body", "position": [[0, 0, 0, 0]]}], "length": 1})");
        // No length is given: the cross-fade test expects the clip to repeat after 1 s, the time
        // of its last key.
        content.Write("animations/run.json",
                      R"({"tracks": [{"path": "Body", "position": [[0, 0, 1, 0], [1, 0, 2, 0]]}]})");
        content.Write("animations/attack.json",
                      R"({"loop": false, "tracks": [{"path": "Body", "position": [[0, 0, 5, 0], [0.5, 0, 5, 0]]}]})");
        content.Write("animations/float.json", R"({"tracks": [{"path": "Body", "position": [[0, 0, 9, 0], [1, 0, 9, 0]],
                                                     "rotation": [[0, 0, 90, 0]]}]})");
        // The root has to be set before the scene loads, because the scene names its controller by
        // a path relative to it.
        SetContentRoot(content.Path());
        LoadScene(kScene);
        animator = FindComponent<Animator>("Hero");
        body = &Find("Body")->GetTransform();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_TRUE(animator);
    }
    float BodyY() const { return body->LocalPosition().y; }

    testing_support::TempDir content;
    Animator* animator = nullptr;
    engine::Transform* body = nullptr;
};

TEST_F(AnimatorTest, BoolsSwitchStatesWithACrossFade) {
    Step();
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
    EXPECT_FLOAT_EQ(BodyY(), 0);
    animator->SetBool("Run", true);
    EXPECT_TRUE(animator->GetBool("Run"));
    Step(1, 0.1f);  // halfway through the 0.2 s fade from y 0 towards Run (y 1.1 at 0.1 s)
    // The target state counts as the current one from the moment the fade begins, while
    // IsInTransition tells that the blend is still going on.
    EXPECT_TRUE(animator->IsInState("Base Layer.Run"));
    EXPECT_TRUE(animator->IsInTransition());
    // Half of Idle's 0 plus half of Run's 1.1 gives 0.55, so Run's clip already advances during
    // the fade.
    EXPECT_NEAR(BodyY(), 0.55f, 1e-4f);
    Step(1, 0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    // The fade's 0.2 s are over, and Run alone gives 1 + 0.2.
    EXPECT_NEAR(BodyY(), 1.2f, 1e-4f);
    Step(10, 0.1f);  // looped: 1.2 s into the clip is 0.2 s
    EXPECT_NEAR(BodyY(), 1.2f, 1e-3f);
    animator->SetBool("Run", false);
    // This transition has duration 0, so a single step both changes the state and shows Idle's
    // pose, with no blend.
    Step(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
    EXPECT_FLOAT_EQ(BodyY(), 0);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByOneTransition) {
    Step();
    animator->SetTrigger("Attack");
    animator->SetTrigger("Attack");  // set twice before a frame: still one attack
    Step(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Base Layer.Attack"));
    EXPECT_FLOAT_EQ(BodyY(), 5);
    // An exitTime of 1 means the whole clip, here 0.5 s, and the transition has no other
    // condition.
    Step(5, 0.1f);  // the clip has played: back to Idle through the exit time
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
    // With the trigger used up and Run false, nothing leads out of Idle any more.
    Step(5, 0.1f);
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));

    // A trigger that waits while no transition uses it can be withdrawn.
    animator->SetTrigger("Attack");
    // Setting a trigger only records it; transitions are looked at during a step, so a reset
    // before the next one leaves no trace.
    animator->ResetTrigger("Attack");
    Step();
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateByItsFullPath) {
    animator->SetBool("Run", true);
    // One default step is far shorter than the 0.2 s fade, so Play is called in the middle of the
    // transition to Run and has to drop it.
    Step();
    animator->Play("Base Layer.Floating");
    // The state changes inside Play, before a step; the pose is checked only after the next one.
    EXPECT_TRUE(animator->IsInState("Base Layer.Floating"));
    EXPECT_FALSE(animator->IsInTransition());
    Step();
    EXPECT_FLOAT_EQ(BodyY(), 9);
    EXPECT_NEAR(body->LocalEulerAngles().y, 90, 1e-3f);

    // An unknown state or parameter is a warning and not an exception, and the current state is
    // kept.
    animator->Play("Base Layer.Flying");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no state 'Base Layer.Flying'"));
    EXPECT_TRUE(animator->IsInState("Base Layer.Floating"));
    animator->SetBool("Jump", true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no bool parameter 'Jump'"));
}

TEST_F(AnimatorTest, ADisabledAnimatorFreezesThePose) {
    animator->SetBool("Run", true);
    // Well past the 0.2 s fade, so the height that gets frozen comes from Run alone.
    StepSeconds(0.5f);
    animator->SetEnabled(false);
    float frozen = BodyY();
    // The parameter can be set while the animator is off, but the transition it allows must wait.
    animator->SetBool("Run", false);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(BodyY(), frozen);
    EXPECT_TRUE(animator->IsInState("Base Layer.Run"));
    body->SetLocalPosition({0, 7, 0});  // e.g. a ragdoll moves it now
    Step();
    // The 7 stays because a disabled animator writes no pose, which leaves the transform to
    // others.
    EXPECT_FLOAT_EQ(BodyY(), 7);
    animator->SetEnabled(true);
    // Run is false by now and the way back to Idle takes no time, so one step is enough.
    Step();
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
}

TEST_F(AnimatorTest, BadControllersAreContentErrorsNamingFileStateAndField) {
    struct Case {
        const char* controller;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"states": [{"name": "A", "clip": "animations/missing.json"}]})", "state 'A': field 'clip'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "field 'to': unknown state 'B'"},
        {R"({"states": [{"name": "A"}], "defaultState": "C"})", "field 'defaultState': unknown state 'C'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Run", "is": true}]}]})",
         "unknown parameter 'Run'"},
        {R"({"states": [{"name": "A", "clip": "animations/broken.json"}]})",
         "animations/broken.json: track 0: field 'position'"},
        {R"({"states": [{"name": "A", "speeed": 2}]})", "field 'speeed'"},
    };
    // The key has three numbers where four are needed. The file 'missing.json' of the first case
    // is left unwritten on purpose.
    content.Write("animations/broken.json", R"({"tracks": [{"path": "Body", "position": [[0, 1, 2]]}]})");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        std::string file = "animations/bad" + std::to_string(n++) + ".json";
        content.Write(file, c.controller);
        std::string scene =
            R"({"objects": [{"id": "x", "name": "X", "components": [{"type": "Animator", "controller": ")" + file +
            R"("}]}]})";
        try {
            Scenes().LoadSceneFromTextNow(scene, "scenes/bad.json");
            // Reached only if the faulty controller was accepted. The try block is used in place
            // of EXPECT_THROW because the message itself is checked.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            std::string message = e.what();
            // The message has to lead from the scene through the controller to the faulty spot, so
            // all three parts are looked for.
            EXPECT_NE(message.find("scenes/bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(file), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

}  // namespace

namespace {

class ShippedAnimationsTest : public testing_support::HeadlessFixture {};

TEST_F(ShippedAnimationsTest, EveryControllerInTheContentFolderLoads) {
    auto& library = Runtime().GetSystem<engine::AnimationLibrary>();
    int controllers = 0;
    // Subfolders are not entered, and each .json file directly in this folder is loaded as a
    // controller, so a file of another kind placed here would be tried as one too.
    for (const auto& entry : std::filesystem::directory_iterator(Runtime().ContentRoot() / "animations")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = "animations/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(library.Controller(path));
        ++controllers;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(controllers, 0);
    auto boss = library.Controller("animations/boss.json");
    EXPECT_GE(boss->FindState("Base Layer.Floating"), 0);
}

}  // namespace
