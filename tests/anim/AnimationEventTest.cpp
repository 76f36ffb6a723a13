/*
 * Checks that the events in an animation clip call the methods they name on the components of the
 * animated object, once for each time playback passes them. The playback tests put controller and
 * clip files in a temporary content folder, spawn an object with an Animator and a receiver, then
 * step frames of a chosen length. Receivers append to one shared journal, from which the tests
 * read what was heard and in which order. The last two tests cover an event without a receiver and
 * clip files that must be rejected on load.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The scene loader creates the receivers, so they report through this shared list and not through
// a pointer held by the test. The list outlives a single test, which is why SetUp empties it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Receives clip events: writes "<object>.<method>@<frame>" for each call.
class EventReceiver : public engine::Component {
public:
    void Swing() { Note("Swing"); }
    void Hit() { Note("Hit"); }
    // Turns its own animator off from inside an event.
    void StopAnimator() {
        Note("StopAnimator");
        GetComponent<engine::Animator>()->SetEnabled(false);
    }
    void Vanish() {
        Note("Vanish");
        // The object stays until the end of the frame, so an event passed in the same frame still
        // reaches it.
        engine::Destroy(&Owner());
    }
    ENGINE_METHODS(EventReceiver, Swing, Hit, StopAnimator, Vanish)

private:
    void Note(const char* method) {
        Journal().push_back(Owner().Name() + "." + method + "@" + std::to_string(engine::Time::FrameCount()));
    }
};
ENGINE_REGISTER_COMPONENT(EventReceiver);

// A second receiver type on the same object: every component that has the method hears it.
class EventEcho : public engine::Component {
public:
    // This line carries no '@' and frame number, unlike those of EventReceiver; code that cuts
    // lines at '@' must allow for that.
    void Hit() { Journal().push_back(Owner().Name() + ".echo"); }
    ENGINE_METHODS(EventEcho, Hit)
};
ENGINE_REGISTER_COMPONENT(EventEcho);

class AnimationEventTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        Journal().clear();
        content.Write(
            "animations/punch.json",
            R"({"defaultState": "Punch", "states": [{"name": "Punch", "clip": "animations/punch_clip.json"}]})");
        content.Write("animations/loop.json",
                      R"({"defaultState": "Loop", "states": [{"name": "Loop", "clip": "animations/loop_clip.json"}]})");
        // Non-looping, 0.5 s: a swing at the start, a hit at 0.25 s and again at its very end.
        content.Write("animations/punch_clip.json", R"({"length": 0.5, "loop": false, "tracks": [],
            "events": [{"time": 0.5, "function": "Hit"}, {"time": 0, "function": "Swing"}, {"time": 0.25, "function": "Hit"}]})");
        // The clip has no 'loop' field: the looping test relies on a clip repeating unless it says
        // otherwise.
        content.Write("animations/loop_clip.json",
                      R"({"length": 1, "tracks": [], "events": [{"time": 0.5, "function": "Hit"}]})");
        SetContentRoot(content.Path());
    }
    // A scene of one object with an animator playing `controller` and an event receiver.
    static std::string SceneOf(const std::string& name, const std::string& controller, const std::string& extra = "") {
        // The extra text lands right after the receiver's closing brace, inside the component
        // list, so it must begin with a comma, as in ', {"type": "EventEcho"}'.
        return R"({"objects": [{"id": "o", "name": ")" + name + R"(", "components": [
            {"type": "Animator", "controller": "animations/)" +
               controller + R"(.json"}, {"type": "EventReceiver"})" + extra + "]}]}";
    }
    void Spawn(const std::string& name, const std::string& controller, const std::string& extra = "") {
        // A load adds to what is already there: the test with three objects spawns them one after
        // another and expects events from each.
        Scenes().LoadSceneFromTextNow(SceneOf(name, controller, extra), "scenes/events.json");
    }
    testing_support::TempDir content;
};

TEST_F(AnimationEventTest, EventsFireOnceEachWhenPlaybackPassesTheirTime) {
    Spawn("Hero", "punch", R"(, {"type": "EventEcho"})");
    // Frames of 0.125 s; what has been heard after each (the clip ends at 0.5 s and holds).
    const std::vector<std::vector<std::string>> heard = {
        {"Swing"}, {"Swing", "Hit", "echo"}, {"Swing", "Hit", "echo"}, {"Swing", "Hit", "echo", "Hit", "echo"}};
    for (size_t frame = 0; frame < 8; ++frame) {
        // 0.125 and its multiples are exact in binary, so the fourth frame lands on 0.5 s
        // precisely and the event at the clip's very end is really reached.
        Step(1, 0.125f);
        std::vector<std::string> names;
        // Skips the five characters of 'Hero.' and stops before '@': 'Hero.Hit@7' has it at 8, so
        // 3 characters remain, 'Hit'. For 'Hero.echo' find gives npos, and the huge count that
        // results is cut at the end of the string.
        for (const std::string& line : Journal()) names.push_back(line.substr(5, line.find('@') - 5));
        // Frames 4 to 7 compare with the last row again: the clip holds its end, and its final
        // event must not repeat.
        EXPECT_EQ(names, heard[std::min(frame, heard.size() - 1)]) << "after frame " << frame;
    }
}

TEST_F(AnimationEventTest, ALoopingClipFiresItsEventsOnEveryLoopEvenAcrossALongFrame) {
    Spawn("Spinner", "loop");
    Step(1, 0.25f);  // 0.25 s: not yet
    EXPECT_TRUE(Journal().empty());
    Step(1, 0.25f);  // 0.5 s: its time
    EXPECT_EQ(Journal().size(), 1u);
    Step(2, 0.25f);  // 1.0 s: nothing more
    EXPECT_EQ(Journal().size(), 1u);
    Step(1, 0.125f);  // 1.125 s
    Step(1, 0.25f);   // 1.375 s
    Step(1, 0.25f);   // 1.625 s: the second loop's event
    EXPECT_EQ(Journal().size(), 2u);
    // The six frames end at 1.9375, 2.25, 2.5625, 2.875, 3.1875 and 3.5 s. The third frame passes
    // the event at 2.5 s and the last lands on the one at 3.5 s, while the second and fifth run
    // over a loop's end without adding a call.
    Step(6, 0.3125f);  // to 3.5 s in long frames: the third and fourth loops
    EXPECT_EQ(Journal().size(), 4u);
}

TEST_F(AnimationEventTest, AReceiverMayStopOrDestroyItsAnimatorAndOthersStillHearTheirEvents) {
    content.Write("animations/stop.json",
                  R"({"defaultState": "S", "states": [{"name": "S", "clip": "animations/stop_clip.json"}]})");
    content.Write("animations/stop_clip.json", R"({"length": 1, "tracks": [],
        "events": [{"time": 0.05, "function": "StopAnimator"}, {"time": 0.05, "function": "Swing"}, {"time": 0.5, "function": "Swing"}]})");
    content.Write("animations/vanish.json",
                  R"({"defaultState": "V", "states": [{"name": "V", "clip": "animations/vanish_clip.json"}]})");
    content.Write("animations/vanish_clip.json", R"({"length": 1, "tracks": [],
        "events": [{"time": 0.05, "function": "Vanish"}, {"time": 0.05, "function": "Swing"}]})");
    Spawn("Stopper", "stop");
    Spawn("Ghost", "vanish");
    Spawn("Bystander", "punch");
    // The first frame passes both events at 0.05 s on Stopper and on Ghost. Eight frames make 1 s,
    // enough for Stopper's later Swing at 0.5 s to show up if its animator were still running.
    Step(8, 0.125f);
    // Counts the lines that start with the prefix; the whole line can't be compared because it
    // ends in a frame number.
    const auto has = [](const std::string& prefix) {
        int n = 0;
        for (const std::string& line : Journal()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(has("Stopper.StopAnimator"), 1);
    EXPECT_EQ(has("Stopper.Swing"), 1) << "passed in the same frame, then the animator was off";
    EXPECT_EQ(has("Ghost.Vanish"), 1);
    EXPECT_EQ(has("Ghost.Swing"), 1) << "the object goes at the end of the frame";
    EXPECT_EQ(has("Bystander.Hit"), 2);
    EXPECT_EQ(Find("Ghost"), nullptr);
}

TEST_F(AnimationEventTest, AnEventNobodyReceivesIsAWarning) {
    content.Write("animations/odd.json",
                  R"({"defaultState": "O", "states": [{"name": "O", "clip": "animations/odd_clip.json"}]})");
    content.Write("animations/odd_clip.json",
                  R"({"length": 1, "tracks": [], "events": [{"time": 0.1, "function": "Dance"}]})");
    Spawn("Hero", "odd");
    Step(3, 0.125f);
    EXPECT_TRUE(log.Contains("the clip event 'Dance' has no receiver on 'Hero'"));
}

TEST_F(AnimationEventTest, BadEventsAreContentErrorsNamingTheClip) {
    struct Case {
        const char* clip;
        const char* expected;
    };
    // Each clip breaks one rule: a time past the length, a negative time, no function, an unknown
    // field, and an object where the event list belongs.
    const Case cases[] = {
        {R"({"length": 1, "events": [{"time": 2, "function": "Hit"}]})", "beyond the clip's length"},
        {R"({"events": [{"time": -1, "function": "Hit"}]})", "not negative"},
        {R"({"events": [{"time": 0.1}]})", "event 0"},
        {R"({"events": [{"time": 0.1, "function": "Hit", "argument": 3}]})", "event 0"},
        {R"({"events": {"time": 0.1}})", "field 'events'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const std::string name = "bad" + std::to_string(n++);
        content.Write("animations/" + name + ".json",
                      R"({"states": [{"name": "A", "clip": "animations/)" + name + R"(_clip.json"}]})");
        content.Write("animations/" + name + "_clip.json", c.clip);
        const std::string message = ContentErrorOf(SceneOf("X", name), "scenes/events.json");
        // The controller is called 'bad0.json' and the clip 'bad0_clip.json', so a message that
        // names only the controller does not pass.
        EXPECT_NE(message.find(name + "_clip.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

}  // namespace
