/*
 * These tests start coroutine helpers on a component in a headless scene, step the clock by a
 * chosen time and check what came back. The callbacks write values, times or names into local
 * variables, so what arrives inside the starting call can be told from what arrives in later
 * frames. Times are compared with a tolerance of two frames of 1/60 s, while end values must match
 * exactly.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/routines/CoroutineTemplate.h"
#include "game/routines/Extensions.h"
#include "tests/support/HeadlessFixture.h"

namespace {
// An empty component is enough, as the helpers need only an owner to run on.
struct Host : engine::Component {};

class RoutineHelpersTest : public testing_support::HeadlessFixture {
protected:
    // Loads a scene of one object and adds the component to it; callers hold a plain pointer and
    // never delete it.
    Host* MakeHost() {
        return Scenes()
            .LoadSceneFromTextNow(R"({"objects": [{"name": "Host"}]})", "host.json")
            .Root(0)
            .AddComponent<Host>();
    }
    double Now() const { return engine::Time::Now(); }
};

TEST_F(RoutineHelpersTest, LerpStartsAtOnceAndEndsExactlyOnItsGoalThenBackWithPingPong) {
    Host* host = MakeHost();
    for (bool pingPong : {false, true}) {
        std::vector<float> values;
        CoroutineTemplate::Settings settings(false, 0.0f, pingPong, false, 0.0f);
        CoroutineTemplate::LerpCoroutine(
            host, 1.0f, 0.0f, 10.0f, [&](float v) { values.push_back(v); }, {}, settings);
        ASSERT_EQ(values.size(), 1u) << "the first value comes inside the starting call";
        EXPECT_EQ(values[0], 0.0f);
        // Leaves room for 1 s out and, with ping-pong, 1 s back, plus idle time in which a surplus
        // value would show up.
        StepSeconds(2.5f);
        const auto turn = std::find(values.begin(), values.end(), 10.0f);
        ASSERT_NE(turn, values.end());
        // The range ends one past the turn, so the goal value itself is part of the order check.
        EXPECT_TRUE(std::is_sorted(values.begin(), turn + 1));
        // At 60 frames a second about 60 values are due, and the bound leaves some slack.
        EXPECT_GT(turn - values.begin(), 50) << "about one value per frame over 1 s";
        if (!pingPong) {
            EXPECT_EQ(values.back(), 10.0f);
            EXPECT_EQ(turn + 1, values.end());
        } else {
            EXPECT_TRUE(std::is_sorted(turn, values.end(), std::greater<float>()));
            EXPECT_EQ(values.back(), 0.0f);
        }
    }
}

TEST_F(RoutineHelpersTest, CurvesAndZeroTimeDeliverTheEndValueAtOnce) {
    Host* host = MakeHost();
    engine::Curve ease = CoroutineTemplate::EaseInOutCurve();
    // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
    // Past its end the curve holds the last value instead of running on.
    EXPECT_EQ(ease.Evaluate(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(CoroutineTemplate::LinearCurve().Evaluate(0.3f), 0.3f);

    std::vector<float> values;
    CoroutineTemplate::LerpCoroutine(host, 0.0f, 2.0f, 4.0f, [&](float v) { values.push_back(v); });
    // With no duration the start value 2 is skipped and only the goal arrives, with no frame
    // stepped.
    EXPECT_EQ(values, std::vector<float>{4.0f});
    values.clear();
    CoroutineTemplate::LerpCoroutine(
        host, 0.0f, 2.0f, 4.0f, [&](float v) { values.push_back(v); }, {},
        CoroutineTemplate::Settings(false, 0.0f, true, false, 0.0f));
    // A ping-pong ends where it began, so its one value is the start, 2, and not the goal, 4.
    EXPECT_EQ(values, std::vector<float>{2.0f});
}

TEST_F(RoutineHelpersTest, RepeatWaitsTheIntervalAfterEachPassAndTheDelayOnlyBeforeTheFirst) {
    Host* host = MakeHost();
    std::vector<float> firstValues;
    std::vector<double> ends;
    // Here 0.25 is the delay before the first pass and 0.5 the interval after each. Passes of 1 s
    // end at 0.25 + 1 = 1.25, then 1.5 s apart at 2.75 and 4.25; the next would end at 5.75, after
    // the 4.6 s stepped.
    CoroutineTemplate::Settings settings(true, 0.25f, false, true, 0.5f);
    CoroutineTemplate::LerpCoroutine(
        host, 1.0f, 5.0f, 6.0f,
        [&](float v) {
            if (v == 5.0f) firstValues.push_back(v);
        },
        [&] { ends.push_back(Now()); }, settings);
    EXPECT_EQ(firstValues.size(), 1u) << "invokeOnceBeforeDelay delivers the start value before the delay";
    StepSeconds(4.6f);
    ASSERT_EQ(ends.size(), 3u);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(ends[0], 1.25, 2 * frame);
    EXPECT_NEAR(ends[1] - ends[0], 1.5, 2 * frame);
    EXPECT_NEAR(ends[2] - ends[1], 1.5, 2 * frame);
}

TEST_F(RoutineHelpersTest, RepeatCoroutines) {
    Host* host = MakeHost();
    std::vector<int> endless;
    // Without a count the calls come at 0, 0.5 and 1.0 s, so 1.05 s of stepping sees three.
    auto item = CoroutineTemplate::RepeatCoroutine(host, 0.5f, [&](int i) { endless.push_back(i); });
    EXPECT_EQ(endless, std::vector<int>{0}) << "the first call comes inside the starting call";

    std::vector<std::pair<int, double>> counted;
    bool ended = false;
    CoroutineTemplate::RepeatCoroutine(
        host, 3, 0.2f,
        [&](int i) {
            counted.push_back({i, Now()});
        },
        [&] { ended = true; });
    // With a count the interval comes before the first call too: the three calls fall at 0.2, 0.4
    // and 0.6 s.
    EXPECT_TRUE(counted.empty());
    StepSeconds(1.05f);
    EXPECT_EQ(endless, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(counted.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(counted[i].first, i);
        EXPECT_NEAR(counted[i].second, 0.2 * (i + 1), 2.0 / 60.0);
    }
    EXPECT_TRUE(ended);

    // Left running, it would call again at 1.5 and 2.0 s, within the next second.
    item->Stop();
    StepSeconds(1.0f);
    EXPECT_EQ(endless.size(), 3u);

    bool endedAtOnce = false;
    // A count of zero never calls the body, yet still reports its end inside the starting call.
    CoroutineTemplate::RepeatCoroutine(
        host, 0, 1.0f, [](int) { FAIL(); }, [&] { endedAtOnce = true; });
    EXPECT_TRUE(endedAtOnce);
}

TEST_F(RoutineHelpersTest, ScaleToWritesOnlyTheChosenAxes) {
    Host* host = MakeHost();
    engine::Transform& t = host->GetTransform();
    t.SetLocalScale({2, 2, 2});
    CoroutineTemplate::ScaleTo(host, &t, {5, 5, 5}, 0.5f, CoroutineTemplate::Axis::Y);
    StepSeconds(0.6f);
    EXPECT_EQ(t.LocalScale(), (engine::Vector3{2, 5, 2}));

    t.SetLocalScale({1, 1, 1});
    CoroutineTemplate::ScaleTo(host, &t, {3, 4, 5}, 0.2f, CoroutineTemplate::Axis::XZ);
    StepSeconds(0.3f);
    EXPECT_EQ(t.LocalScale(), (engine::Vector3{3, 1, 5}));
}

TEST_F(RoutineHelpersTest, ChainRunsItsLinksOneAfterAnother) {
    Host* host = MakeHost();
    std::vector<std::string> events;
    // Builds a callback that logs a link once however many frames it runs, by skipping a repeat of
    // the last entry. The name is captured by copy because the parameter is gone when the callback
    // runs.
    auto link = [&](const std::string& name) {
        return [&events, name](float v) {
            if (events.empty() || events.back() != name + " runs") events.push_back(name + " runs");
            (void)v;
        };
    };
    auto ended = [&](const std::string& name) { return [&events, name] { events.push_back(name + " ends"); }; };
    // The flag after the host says whether to start at once; the later links pass false and wait
    // for the one before.
    auto head = CoroutineTemplate::LerpCoroutine(host, true, 0.2f, 0.0f, 1.0f, link("a"), ended("a"));
    auto second = CoroutineTemplate::LerpCoroutine(host, false, 0.2f, 0.0f, 1.0f, link("b"), ended("b"));
    auto third = CoroutineTemplate::LerpCoroutine(
        host, false, 0.2f, engine::Vector3{}, engine::Vector3{1, 1, 1}, [&](engine::Vector3) { link("c")(0); },
        ended("c"));
    auto last = head->Then(second)->Then(third);
    // Each link points back to the one it follows, so two steps from the last reach the head.
    EXPECT_EQ(last->ParrentCoroutine()->ParrentCoroutine(), head);
    EXPECT_EQ(events, std::vector<std::string>{"a runs"}) << "only the head starts at once";
    StepSeconds(1.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"a runs", "a ends", "b runs", "b ends", "c runs", "c ends"}));
}

TEST_F(RoutineHelpersTest, AfterNextFrameRunsOnTheNextFrameOnlyWhileItsOwnerIsActive) {
    Host* host = MakeHost();
    Host* doomed = Scenes().GetSceneAt(0).CreateObject("Doomed")->AddComponent<Host>();
    int runs = 0;
    uint64_t ranOn = 0;
    const uint64_t startedOn = engine::Time::FrameCount();
    CoroutineTemplate::DoAfterNextFrameCoroutine(host, [&] {
        ++runs;
        ranOn = engine::Time::FrameCount();
    });
    CoroutineTemplate::DoAfterNextFrameCoroutine(doomed, [&] { runs += 100; });
    // Switched off after the request but before the frame that would serve it; a stray call would
    // make the count 101 instead of 1.
    doomed->Owner().SetActive(false);
    EXPECT_EQ(runs, 0);
    // Three frames rather than one, to show that the action does not repeat.
    Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, startedOn + 1);
}

TEST(ExtensionsTest, ConveniencesDoWhatTheySay) {
    EXPECT_EQ(Extensions::Abs({-1, 2, -3}), (engine::Vector3{1, 2, 3}));
    engine::Color c = Extensions::WithAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.25f);
    EXPECT_EQ(c.r, 0.1f);
    EXPECT_EQ(c.a, 0.25f);
}
}  // namespace
