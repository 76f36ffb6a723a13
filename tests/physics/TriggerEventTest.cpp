/*
 * Drives a trigger's onEnter list from scene JSON to the methods it calls. Scene builds the text,
 * the fixture loads it, and Run sends a body through the gate; the Bell methods then append to the
 * journal returned by Calls, which the tests compare with the expected entries. The journal is
 * shared by every Bell and outlives a runtime restart, so it has to be cleared before each
 * scenario. Bad calls are checked at load time, without running anything.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerEvent.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The list lives in a function so that the static Announce, which has no instance, can write to
// the same journal as the other methods.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// What a trigger binding calls: a plain method, one taking a renderer, and a static operation.
class Bell : public engine::Component {
public:
    // The owner's name leads the entry so that a bell and its copy can be told apart: "Bell.Ring"
    // against "Copied Bell.Ring".
    void Ring() { Calls().push_back(Owner().Name() + ".Ring"); }
    // The renderer is used without a null check, so the trigger must skip this call when the
    // argument object is gone.
    void Paint(engine::MeshRenderer* renderer) {
        Calls().push_back(Owner().Name() + ".Paint " + renderer->Owner().Name());
    }
    static void Announce() { Calls().push_back("Bell.Announce"); }
    // Left out of the list below on purpose of the test: content that names it must be refused
    // even though the method exists.
    void Unlisted() {}
    ENGINE_METHODS(Bell, Ring, Paint, Announce)
};
ENGINE_REGISTER_COMPONENT(Bell);

// A gate trigger at z 5 with its calls; a falling-free runner body tagged `runnerTag` slides
// through it at 10 units per second.
std::string Scene(const std::string& gateTag, const std::string& calls, const std::string& runnerTag = "Player") {
    // The calls text is pasted between the brackets of onEnter, so it may hold one call, several
    // separated by commas, or a malformed one. The tags are pasted unescaped and must not contain
    // quotes. The runner has no transform entry and starts from the default position.
    return R"({"objects": [
      {"id": "bell", "name": "Bell", "components": [{"type": "Bell"}]},
      {"id": "plate", "name": "Plate", "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
      {"id": "gate", "name": "Gate", "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 0.5]},
        {"type": "TriggerEvent", "tag": ")" +
           gateTag + R"(", "onEnter": [)" + calls + R"(]}]},
      {"id": "runner", "name": "Runner", "tag": ")" +
           runnerTag + R"(", "components": [
        {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}]}]})";
}

class TriggerEventTest : public testing_support::HeadlessFixture {
protected:
    // Entries of the previous test would otherwise still be in the static journal.
    void SetUp() override { Calls().clear(); }
    void Run() {
        // With a fixed step of 0.02 seconds the runner covers 0.2 units a step and 12 units in 60
        // steps. Its front, half a unit ahead, meets the gate's near face at 4.75 when its centre
        // is at 4.25, and it has left the gate well before the end.
        FindComponent<engine::RigidBody>("Runner")->SetVelocity({0, 0, 10});
        Step(60, engine::Time::FixedDeltaTime());
    }
};

TEST_F(TriggerEventTest, ARunnerWithTheTagCallsTheListInOrderOnceWhenItEnters) {
    LoadScene(Scene("Player", R"({"target": "bell", "method": "Bell.Ring"},
                                 {"target": "bell", "method": "Bell.Paint", "argument": "plate"},
                                 {"target": "bell", "method": "Bell.Announce"})"));
    // The runner has no velocity or gravity yet, so these steps show that loading and stepping
    // alone do not fire the list.
    Step(5, engine::Time::FixedDeltaTime());
    EXPECT_TRUE(Calls().empty()) << "not before it arrives";
    Run();
    // The overlap lasts several steps, yet each call may appear only once, in the order of the
    // JSON list. Announce is static and so has no owner's name in its entry.
    const std::vector<std::string> expected = {"Bell.Ring", "Bell.Paint Plate", "Bell.Announce"};
    EXPECT_EQ(Calls(), expected);
}

// Bell does not list Enable or Disable among its own methods, so these names have to be available
// without the component's help. The plate is switched off and then on, and must end up enabled.
TEST_F(TriggerEventTest, AnyComponentCanBeSwitchedOffAndOnByName) {
    LoadScene(
        Scene("Player",
              R"({"target": "bell", "method": "Bell.Disable"}, {"target": "plate", "method": "MeshRenderer.Disable"},
                                 {"target": "plate", "method": "MeshRenderer.Enable"})"));
    Run();
    EXPECT_FALSE(FindComponent<Bell>("Bell")->Enabled());
    EXPECT_TRUE(FindComponent<engine::MeshRenderer>("Plate")->Enabled());
    // Looking up a name that is not offered gives null.
    EXPECT_EQ(engine::ComponentRegistry::Instance().Find("Bell")->FindMethod("Hide"), nullptr);
}

TEST_F(TriggerEventTest, OtherTagsAreIgnoredAndAnEmptyTagTakesAnyCollider) {
    struct Case {
        const char* gateTag;
        const char* runnerTag;
        bool calls;
    };
    // Tags are compared with case, so "player" does not match "Player"; an empty gate tag lets
    // "Boss" through.
    const Case cases[] = {
        {"Player", "Boss", false}, {"Player", "player", false}, {"", "Boss", true}, {"Boss", "Boss", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gateTag) + " / " + c.runnerTag);
        // Both resets are needed: the restart drops the old scene with its objects, while the
        // journal is static and survives it.
        RestartRuntime();
        Calls().clear();
        LoadScene(Scene(c.gateTag, R"({"target": "bell", "method": "Bell.Ring"})", c.runnerTag));
        Run();
        EXPECT_EQ(Calls().size(), c.calls ? 1u : 0u);
    }
}

TEST_F(TriggerEventTest, CallsToObjectsThatAreGoneDoNothing) {
    LoadScene(Scene("Player", R"({"target": "bell", "method": "Bell.Paint", "argument": "plate"},
                                 {"target": "bell", "method": "Bell.Ring"})"));
    engine::Destroy(Find("Plate"));
    // A step passes between this destruction and the run, whereas the second half below runs
    // straight after destroying the bell.
    Step();
    Run();
    // The call with the lost argument is skipped with a warning, and the call after it in the list
    // still happens.
    const std::vector<std::string> expected = {"Bell.Ring"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Bell.Paint was not called: the object passed to it is gone"));
    Calls().clear();
    RestartRuntime();
    LoadScene(Scene("Player", R"({"target": "bell", "method": "Bell.Ring"})"));
    // Now the target itself is gone, so nothing may reach the journal.
    engine::Destroy(Find("Bell"));
    Run();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TriggerEventTest, BadCallsAreContentErrorsNamingTheObjectAndField) {
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"target": "bell", "method": "Ring"})", "not written \"Type.Method\""},
        {R"({"target": "bell", "method": "Gong.Ring"})", "unknown component type 'Gong'"},
        {R"({"target": "bell", "method": "Bell.Unlisted"})", "'Bell.Unlisted' is not a method that content may call"},
        {R"({"target": "plate", "method": "Bell.Ring"})", "object 'Plate' has no Bell"},
        {R"({"target": "nowhere", "method": "Bell.Ring"})", "nowhere"},
        {R"({"target": "bell", "method": "Bell.Paint"})", "Bell.Paint takes an argument object"},
        {R"({"target": "bell", "method": "Bell.Paint", "argument": "bell"})",
         "the argument of Bell.Paint needs a MeshRenderer"},
        {R"({"target": "bell", "method": "Bell.Ring", "argument": "plate"})", "Bell.Ring takes no argument"},
        {R"({"target": "bell", "method": "Bell.Ring", "when": 1})", "unknown call member 'when'"},
        {R"("bell")", "expected a call"},
    };
    // Each text stays valid JSON once pasted into the list, even the bare string, which gives
    // ["bell"]. The refusal therefore has to come from checking the call, and the message must
    // name the file, the field and the reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string message = ContentErrorOf(Scene("Player", c.call), "scenes/calls.json");
        EXPECT_NE(message.find("scenes/calls.json"), std::string::npos) << message;
        EXPECT_NE(message.find("onEnter"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST_F(TriggerEventTest, ACopiedTriggerCallsTheCopiesOfObjectsInsideItAndTheSameObjectsOutside) {
    LoadScene(R"({"objects": [
      {"id": "bell", "name": "Bell", "components": [{"type": "Bell"}]},
      {"id": "gate", "name": "Gate", "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 0.5]},
        {"type": "TriggerEvent", "onEnter": [{"target": "bell", "method": "Bell.Ring"},
                                              {"target": "bell", "method": "Bell.Paint", "argument": "gatePlate"},
                                              {"target": "gateBell", "method": "Bell.Ring"}]}]},
      {"id": "gatePlate", "name": "Gate Plate", "parent": "gate", "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
      {"id": "gateBell", "name": "Gate Bell", "parent": "gate", "components": [{"type": "Bell"}]},
      {"id": "runner", "name": "Runner", "components": [{"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]}]})");
    // The plate and the inner bell are children of the gate and are copied with it; the outer bell
    // is not. The renaming below makes the copies recognisable in the journal.
    engine::SceneObject* copy = engine::Instantiate(*Find("Gate"));
    copy->SetName("Gate Copy");
    copy->GetTransform().Find("Gate Plate")->Owner().SetName("Copied Plate");
    copy->GetTransform().Find("Gate Bell")->Owner().SetName("Copied Bell");
    copy->GetTransform().SetPosition({0, 0, 9});
    // With the original gate inactive, only the copy at z 9 can fire.
    Find("Gate")->SetActive(false);
    Step();
    FindComponent<engine::RigidBody>("Runner")->SetVelocity({0, 0, 10});
    // At 0.2 units a step, 80 steps carry the runner 16 units, past the copy; the 12 units of Run
    // would leave less room.
    Step(80, engine::Time::FixedDeltaTime());
    // The outer bell is still the target of the first two calls, but Paint receives the copied
    // plate and the last call goes to the copied bell.
    const std::vector<std::string> expected = {"Bell.Ring", "Bell.Paint Copied Plate", "Copied Bell.Ring"};
    EXPECT_EQ(Calls(), expected);
}

}  // namespace
