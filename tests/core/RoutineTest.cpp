/*
 * Pins down when coroutine routines run and when they end, by counting ticks or reading a trace of
 * strings between simulated frames. The fixture loads a scene and adds a Host component to start
 * routines on; the tests then advance time with Step or StepSeconds. A routine runs as far as its
 * first wait inside StartRoutine, so a ticker has counted one before a frame has passed. Where
 * routines are ended, the runtime's count of them must fall to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public testing_support::HeadlessFixture {
protected:
    RoutineTest() {
        LoadScene(R"({"objects": [{"id": "host"}, {"id": "other"}]})");
        host = Find("host")->AddComponent<Host>();
    }
    Host* host;
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndAZeroWaitResumesNextFrame) {
    // The lambda needs a name that outlives the last resumption: its captures live in the lambda
    // object and not in the coroutine frame, so after the wait a temporary would leave `this`
    // dangling.
    auto body = [this]() -> Routine {
        trace.push_back("first");
        co_await WaitForSeconds{0};
        trace.push_back("second");
    };
    host->StartRoutine(body());
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoutineTest, NextFrameAndSecondsInScaledTime) {
    int frames = 0;
    auto counter = [&]() -> Routine {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    };
    bool waited = false;
    auto sleeper = [&]() -> Routine {
        co_await WaitForSeconds{1.0f};
        waited = true;
    };
    host->StartRoutine(counter());
    host->StartRoutine(sleeper());
    Time::SetTimeScale(0.5f);
    StepSeconds(1.5f, 0.1f);  // 0.75 s of scaled time
    EXPECT_FALSE(waited);
    StepSeconds(0.6f, 0.1f);
    EXPECT_TRUE(waited);
    // 15 frames and then 6 make 21, plus the pass inside StartRoutine. The sleeper wakes in the
    // second stretch, where scaled time reaches 21 * 0.05 = 1.05 s.
    EXPECT_EQ(frames, 1 + 21);
}

TEST_F(RoutineTest, StopByHandleAndOwnerDeactivationEndIt_DisablingDoesNot) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    RoutineHandle h = host->StartRoutine(ticker());
    Step(2);
    EXPECT_EQ(ticks, 3);
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Step(2);
    EXPECT_EQ(ticks, 3);

    ticks = 0;
    host->StartRoutine(ticker());
    host->SetEnabled(false);
    Step(2);
    EXPECT_EQ(ticks, 3) << "a disabled component keeps its routines";
    Find("host")->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 3) << "deactivating the object ends them";
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    host->StartRoutine(ticker());
    Destroy(&host->Owner());
    Step(3);
    // The destroy takes effect after the routines have resumed in the next frame: one tick from
    // the start call, one from that frame, none from the other two.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitingForAnotherRoutineAndANestedOne) {
    auto child = [this](const char* name, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        trace.push_back(name);
    };
    auto parent = [&]() -> Routine {
        // A routine of its own, side runs next to the parent and ends in frame 3, while the nested
        // child holds the parent up only until frame 1.
        RoutineHandle side = host->StartRoutine(child("side", 3));
        co_await child("nested", 1);
        trace.push_back("after nested");
        co_await side;
        trace.push_back("after side");
        // With no frame to wait for, this child ends without suspending and the parent goes on in
        // the same frame 3.
        co_await child("instant", 0);
        trace.push_back("after instant");
    };
    host->StartRoutine(parent());
    EXPECT_TRUE(trace.empty());
    Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"nested", "after nested"}));
    Step(2);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"nested", "after nested", "side", "after side", "instant", "after instant"}));
}

TEST_F(RoutineTest, WaitingForASceneLoadAndAPredicate) {
    bool loaded = false;
    int value = 0;
    auto body = [&]() -> Routine {
        auto op = Scenes().LoadSceneFromTextAsync(R"({"objects": [{"id": "x"}]})", "extra.json");
        co_await op;
        loaded = op->Succeeded();
        co_await WaitUntil{[&] { return value >= 3; }};
        value = 100;
    };
    host->StartRoutine(body());
    EXPECT_FALSE(loaded);
    Step(1);
    EXPECT_TRUE(loaded);
    value = 3;
    Step(1);
    EXPECT_EQ(value, 100);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyStarted) {
    // Taken by value so that the coroutine frame owns the string; a reference to the temporary
    // would dangle after the wait.
    auto named = [this](std::string name) -> Routine {
        co_await NextFrame{};
        trace.push_back(name);
    };
    host->StartRoutine(named("one"));
    host->StartRoutine(named("two"));
    host->StartRoutine(named("three"));
    Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    auto body = []() -> Routine {
        co_await NextFrame{};
        // Thrown on resumption, so it arises inside Step and not in StartRoutine, and must end up
        // in the log.
        throw std::runtime_error("bad step");
    };
    host->StartRoutine(body());
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad step"));
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

}  // namespace
