// Routines that stop, deactivate or destroy their owner from inside a step, and nested routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Owns routines whose bodies write to `trace`; members so the frames outlive no lambda.
class Runner : public Component {
public:
    // The routine bodies write through this without a check, so it has to be set before one of
    // them is started.
    std::vector<std::string>* trace = nullptr;
    // The handle of the routine running Acting, which needs it to stop itself.
    RoutineHandle self;

    enum class Act { StopSelf, StopAll, Deactivate, DestroyObject, DestroySelf };
    Routine Acting(Act act) {
        // Waits a frame so that self, assigned from what StartRoutine returns, is set before the
        // switch reads it.
        co_await NextFrame{};
        trace->push_back("before");
        switch (act) {
            case Act::StopSelf: StopRoutine(self); break;
            case Act::StopAll: StopAllRoutines(); break;
            case Act::Deactivate: Owner().SetActive(false); break;
            case Act::DestroyObject: Destroy(&Owner()); break;
            case Act::DestroySelf: Destroy(this); break;
        }
        // The act does not cut the body short: the step runs on to this wait, and the routine is
        // left here for good. "after" would betray a resume.
        co_await NextFrame{};
        trace->push_back("after");
    }
    // The name is taken by value so that the coroutine frame keeps its own copy; a reference to a
    // temporary argument would dangle after the first wait.
    Routine Ticking(std::string name) {
        for (;;) {
            co_await NextFrame{};
            trace->push_back(name);
        }
    }
    Routine Parent() {
        // The child never finishes, so "parent resumed" could appear only if stopping the child
        // woke its parent.
        co_await Ticking("child");
        trace->push_back("parent resumed");
    }
};

class RoutineOwnershipTest : public testing_support::HeadlessFixture {
protected:
    RoutineOwnershipTest() {
        LoadScene(R"({"objects": [{"id": "host"}]})");
        runner = Find("host")->AddComponent<Runner>();
        runner->trace = &trace;
    }
    Runner* runner;
    std::vector<std::string> trace;
};

TEST_F(RoutineOwnershipTest, ARoutineThatEndsItsOwnRunFinishesItsStepAndNeverResumes) {
    using Act = Runner::Act;
    for (Act act : {Act::StopSelf, Act::StopAll, Act::Deactivate, Act::DestroyObject, Act::DestroySelf}) {
        SCOPED_TRACE(static_cast<int>(act));
        trace.clear();
        // The pass before may have destroyed the component, in which case a new host is made.
        if (!runner) {
            runner = SceneObject::Create("host")->AddComponent<Runner>();
            runner->trace = &trace;
        }
        // Undoes the Deactivate act, which leaves the host switched off for the next pass.
        runner->Owner().SetActive(true);
        // Started before the acting routine, so in each frame it is resumed first and gets its one
        // entry in before the act ends it.
        RoutineHandle other = runner->StartRoutine(runner->Ticking("other"));
        runner->self = runner->StartRoutine(runner->Acting(act));
        RoutineHandle acting = runner->self;
        Ref<Runner> ref(runner);
        Step(3);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "before"), 1);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "after"), 0);
        EXPECT_FALSE(acting.IsRunning());
        if (act != Act::StopSelf) {
            EXPECT_FALSE(other.IsRunning());
            EXPECT_EQ(std::count(trace.begin(), trace.end(), "other"), 1);  // resumed before the act
        } else {
            // StopSelf ends only the acting routine, so this one ticks in all three frames.
            EXPECT_EQ(std::count(trace.begin(), trace.end(), "other"), 3);
            runner->StopRoutine(other);
        }
        // After an act that destroyed the component the raw pointer is stale; null tells the next
        // pass to make a new one.
        if (!ref) runner = nullptr;
    }
}

TEST_F(RoutineOwnershipTest, StoppingAParentStopsTheRoutineItIsWaitingOn) {
    RoutineHandle parent = runner->StartRoutine(runner->Parent());
    Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"child", "child"}));
    // Only the parent's handle is stopped. The child has to go with it, which the empty scheduler
    // below confirms.
    runner->StopRoutine(parent);
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"child", "child"}));
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(RoutineOwnershipTest, OwnerDestroyedWhileANestedRoutineWaits) {
    runner->StartRoutine(runner->Parent());
    Step(1);
    Destroy(&runner->Owner());
    Step(3);  // the child still ticks in the frame whose end destroys it
    // One entry comes from the first step and one from the first frame of the next three, at whose
    // end the owner goes.
    EXPECT_EQ(trace, (std::vector<std::string>{"child", "child"}));
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(RoutineOwnershipTest, AWaiterOnADestroyedComponentsRoutineGoesOn) {
    SceneObject* other = SceneObject::Create("other");
    auto* target = other->AddComponent<Runner>();
    target->trace = &trace;
    RoutineHandle watched = target->StartRoutine(target->Ticking("watched"));
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named local that outlives the wait.
    auto waiter = [&]() -> Routine {
        co_await watched;
        trace.push_back("waiter resumed");
    };
    // Owned by runner and not by the component destroyed below, so the end of the watched routine
    // ends the wait and not the waiter.
    runner->StartRoutine(waiter());
    Step(1);
    Destroy(other);
    Step(2);  // the watched routine still ticks in the frame whose end destroys it
    // The watched routine ticks in frames one and two and is destroyed at the end of the second;
    // the waiter goes on in the third.
    EXPECT_EQ(trace, (std::vector<std::string>{"watched", "watched", "waiter resumed"}));
}

TEST_F(RoutineOwnershipTest, ARoutineWaitingOnAnotherOfTheSameOwnerDoesNotResumeWhenBothEnd) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        trace.clear();
        SceneObject* host = SceneObject::Create("waiting host");
        auto* owner = host->AddComponent<Runner>();
        owner->trace = &trace;
        RoutineHandle ticking = owner->StartRoutine(owner->Ticking("tick"));
        auto waiter = [&]() -> Routine {
            co_await ticking;
            trace.push_back("waiter resumed");
        };
        // Here both routines have the same owner and end together, so the end of the first must
        // not wake the second, unlike in the test above.
        owner->StartRoutine(waiter());
        if (destroy)
            Destroy(host);
        else
            host->SetActive(false);
        // The destroy falls at the end of the first frame; the second gives a wrongly woken waiter
        // the chance to show itself.
        Step(2);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "waiter resumed"), 0);
        EXPECT_EQ(Runtime().Routines().Count(), 0u);
    }
}

}  // namespace
