/*
 * Runs tweens frame by frame in a headless scene with two objects and checks the values they
 * write, when they complete and what stops them. A test builds a tween or sequence through Tweens,
 * Step advances the scene in frames of 0.1 s, and the test then reads a transform or the float in
 * Host. Expected values follow from counting frames, so a changed step count, duration or loop
 * count changes the numbers after it. Finished, killed and failed tweens all report IsDone, while
 * completion callbacks tell a real completion apart from a stop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.1f;

// Gives float tweens something to write to and routines a component to run on.
class Host : public Component {
public:
    float value = 0;
};

class TweenTest : public testing_support::HeadlessFixture {
protected:
    // The host sits on object B, so a tween on b's transform and one on the host share an object
    // but have different targets.
    TweenTest() {
        LoadScene(R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}]})");
        a = &Find("A")->GetTransform();
        b = &Find("B")->GetTransform();
        host = Find("B")->AddComponent<Host>();
    }
    // The tween reads its start through the getter, so a test sets host->value before the tween
    // starts, not through an argument here.
    Tween FloatTween(float goal, float duration) {
        return Tweens::To(
            *host, [h = host] { return h->value; }, [h = host](float v) { h->value = v; }, goal, duration);
    }
    // Samples the value after each frame.
    template <class Read>
    std::vector<float> Sample(int frames, Read read) {
        // Entry i is the value after i + 1 frames: index 4 is read at 0.5 s and index 9 at 1.0 s.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step(1, kFrame);
            out.push_back(read());
        }
        return out;
    }
    size_t Live() { return Runtime().GetSystem<TweenManager>().LiveCount(); }
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
    // Compares the wrapped difference, so 359.9999 counts as equal to 0 and -90 as equal to 270.
    static void ExpectAngle(float actual, float expected) {
        EXPECT_NEAR(Mathf::DeltaAngle(expected, actual), 0.0f, 1e-3f);
    }

    Transform* a;
    Transform* b;
    Host* host;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
    a->SetPosition({5, 0, 0});
    Tweens::Move(*a, {10, 0, 0}, 1.0f).SetDelay(0.5f);
    a->SetPosition({0, 0, 0});  // changed after creation, before the start: the tween starts here
    // These five frames use up the 0.5 s delay. Had the start been read at creation, x would be
    // 8.75 instead of 7.5 at the halfway point below.
    Step(5, kFrame);
    EXPECT_NEAR(a->Position().x, 0.0f, 1e-4f);
    Step(5, kFrame);  // half of the duration: out-quad gives 0.75
    EXPECT_NEAR(a->Position().x, 7.5f, 1e-4f);
}

TEST_F(TweenTest, FiniteLoopsCompleteOnceOnTheFrameTheirTimeRunsOutWithTheExactEndValue) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // Going from 0.1 to 0.3, Restart ends at the goal, Yoyo ends at the start after an even number
    // of loops and at the goal after an odd one, and Incremental adds the change of 0.2 once per
    // loop, giving 0.7.
    for (const Case c : {Case{LoopType::Restart, 3, 0.3f}, Case{LoopType::Yoyo, 2, 0.1f}, Case{LoopType::Yoyo, 3, 0.3f},
                         Case{LoopType::Incremental, 3, 0.1f + 3 * 0.2f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The previous case left its own end value here, and the next tween would take that as its
        // start.
        host->value = 0.1f;
        int completions = 0;
        Tween t =
            FloatTween(0.3f, 0.5f).SetLoops(c.loops, c.type).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        // A loop of 0.5 s is five frames, so this stops one frame short of the end.
        Step(c.loops * 5 - 1, kFrame);
        EXPECT_FALSE(t.IsDone());
        EXPECT_EQ(completions, 0);
        Step(1, kFrame);
        EXPECT_TRUE(t.IsDone());
        EXPECT_EQ(completions, 1);
        EXPECT_NEAR(host->value, c.end, 1e-6f);
        // Restart and Yoyo must land on the given start or goal bit for bit. The Incremental end
        // is a sum and may carry a rounding error.
        if (c.type != LoopType::Incremental) {
            EXPECT_EQ(host->value, c.end);
        }
        Step(10, kFrame);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(Live(), 0u);
}

TEST_F(TweenTest, LoopKindsOverSeveralLoops) {
    auto read = [this] { return host->value; };
    host->value = 0;
    Tween restart = FloatTween(10, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    std::vector<float> values = Sample(8, read);
    // The fourth frame falls on the loop boundary and already shows the next loop's start, so an
    // endless Restart reads 0 there and not 10.
    const std::vector<float> restartExpected{2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], restartExpected[i], 1e-4f) << i;
    // An endless tween would go on writing host->value and fight with the next one.
    restart.Kill();

    host->value = 0;
    Tween yoyo = FloatTween(10, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    values = Sample(8, read);
    // At a Yoyo boundary the end of one loop is the start of the next, so the fourth frame reads
    // 10.
    const std::vector<float> yoyoExpected{2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], yoyoExpected[i], 1e-4f) << i;
    yoyo.Kill();

    host->value = 0;
    Tween slide = FloatTween(10, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    values = Sample(12, read);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], 2.5f * static_cast<float>(i + 1), 1e-3f) << i;
    Step(600, kFrame);  // endless loops never complete
    EXPECT_FALSE(slide.IsDone());
    // 12 sampled and 600 further frames at 2.5 each make 1530. The tolerance is wider because the
    // error of adding up frame times grows over the run.
    EXPECT_NEAR(host->value, 2.5f * 612, 0.05f);
}

TEST_F(TweenTest, Beyond360IncrementalSpinsOneTurnPerLoop) {
    Tweens::Rotate(*a, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Stops at 0.2, 0.5 and 0.8 of a turn, then uses the last two frames to finish it, so the next
    // pass starts on a loop boundary.
    for (int loop = 0; loop < 3; ++loop) {
        Step(2, kFrame);
        EXPECT_NEAR(a->EulerAngles().y, 72.0f, 1e-3f);  // angles read back in [0, 360)
        Step(3, kFrame);
        EXPECT_NEAR(a->EulerAngles().y, 180.0f, 1e-3f);
        Step(3, kFrame);
        EXPECT_NEAR(a->EulerAngles().y, 288.0f, 1e-3f);
        Step(2, kFrame);
    }
    // Compares rotations and not the y angle, since a full turn may read back as just above 0 or
    // just below 360.
    EXPECT_NEAR(Quaternion::Angle(a->Rotation(), Quaternion::Identity()), 0.0f, 0.05f);
    // Fast mode takes a goal of 360 as no turn at all.
    Tweens::Rotate(*b, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    // Halfway through, a real turn would stand at 180 degrees, while at the end it would look the
    // same as no turn.
    Step(5, kFrame);
    EXPECT_NEAR(Quaternion::Angle(b->Rotation(), Quaternion::Identity()), 0.0f, 1e-3f);
}

TEST_F(TweenTest, ShortestWayFromPlus90ToMinus90PassesThroughZeroAndKeepsTheSignOf180) {
    a->SetLocalEulerAngles({0, 0, 90});
    Tweens::RotateLocal(*a, {0, 0, -90}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    std::vector<float> z = Sample(20, [this] { return a->LocalEulerAngles().z; });
    ExpectAngle(z[4], 0.0f);           // halfway there: upright
    // At 0.3 s: 90 - 0.3 * 180 = 36. The way through 180 would give 144.
    ExpectAngle(z[2], 36.0f);          // never via 180
    EXPECT_NEAR(z[9], 270.0f, 1e-3f);  // -90 reads back as 270
    ExpectAngle(z[14], 0.0f);          // and back through 0
    ExpectAngle(z[19], 90.0f);

    // Read back as 270, a start of -90 going to +90 is a change of -180, and that sign is kept.
    b->SetLocalEulerAngles({0, 0, 270});
    // Halfway from 270 by -180 is 180. A change of +180 would pass through 360 instead and read 0.
    Tweens::RotateLocal(*b, {0, 0, 90}, 1.0f).SetEase(Ease::Linear);
    Step(5, kFrame);
    ExpectAngle(b->LocalEulerAngles().z, 180.0f);
    // Otherwise the change wraps to the shorter side: 350 to 10 is +20.
    a->SetLocalEulerAngles({0, 0, 350});
    // The plain difference is -340. Wrapped to +20 it puts the halfway point at 360, which is 0.
    Tweens::RotateLocal(*a, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Step(5, kFrame);
    ExpectAngle(a->LocalEulerAngles().z, 0.0f);
}

TEST_F(TweenTest, RelativeGoalsAddToTheStartValue) {
    a->SetLocalPosition({1, 2, 3});
    // The goal is an offset: the first loop goes from 3 to 13 and the second, shifted by the same
    // 10, ends at 23. Axes with an offset of 0 keep their start value.
    Tweens::MoveLocal(*a, {0, 0, 10}, 1.0f).SetRelative().SetLoops(2, LoopType::Incremental);
    Step(20, kFrame);
    EXPECT_EQ(a->LocalPosition().z, 23.0f);
    EXPECT_EQ(a->LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, SequenceWithARelativeBlendableRotationAndRestartLoops) {
    a->SetEulerAngles({0, 30, 0});
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Rotate(*a, {0, 90, 0}, 1.0f, RotateMode::RelativeBlendable).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart);
    std::vector<float> y = Sample(25, [this] { return a->EulerAngles().y; });
    // The 90 is added to the start of 30: half of it gives 75, and nine tenths give 111.
    EXPECT_NEAR(y[4], 75.0f, 1e-2f);
    EXPECT_NEAR(y[8], 111.0f, 1e-2f);
    // Each loop starts again from where the first one started.
    EXPECT_NEAR(y[9], 30.0f, 1e-2f);
    EXPECT_NEAR(y[14], 75.0f, 1e-2f);
    EXPECT_NEAR(y[19], 30.0f, 1e-2f);
    EXPECT_FALSE(s.IsDone());

    // Two blendable rotations of one transform add up.
    b->SetEulerAngles({0, 0, 0});
    // Both run over the same second, and each adds its own change instead of writing a full
    // rotation, so the end is 90 + 45 and not the goal of whichever runs last.
    Tweens::Rotate(*b, {0, 90, 0}, 1.0f, RotateMode::RelativeBlendable).SetEase(Ease::Linear);
    Tweens::Rotate(*b, {0, 45, 0}, 1.0f, RotateMode::RelativeBlendable).SetEase(Ease::Linear);
    Step(10, kFrame);
    EXPECT_NEAR(b->EulerAngles().y, 135.0f, 1e-2f);
}

TEST_F(TweenTest, SequenceAppendJoinInsertAndCompletion) {
    std::vector<std::string> trace;
    a->SetPosition({0, 0, 0});
    b->SetLocalScale({1, 1, 1});
    Sequence s = Tweens::NewSequence();
    // On the timeline the first move takes 0 to 1 s, the joined scale 0 to 0.5 s, the inserted
    // float 0.5 to 1 s and the second move 1 to 2 s. One pass is 2 s long, and two Yoyo loops make
    // 4 s.
    s.Append(Tweens::Move(*a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("move"); }))
        .Join(Tweens::Scale(*b, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Move(*a, {10, 5, 0}, 1.0f).SetEase(Ease::Linear))  // starts from where the first ends
        .Insert(0.5f, FloatTween(4, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { trace.push_back("sequence"); });
    Step(3, kFrame);
    EXPECT_NEAR(a->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b->LocalScale().x, 1.6f, 1e-4f);
    EXPECT_EQ(host->value, 0.0f);  // not started yet
    Step(4, kFrame);
    // At 0.7 s the float tween is 0.2 s into its 0.5 s, so it is at 0.4 * 4 = 1.6. The scale ended
    // at 0.5 s and holds its goal.
    EXPECT_NEAR(host->value, 1.6f, 1e-4f);
    EXPECT_EQ(b->LocalScale().x, 2.0f);
    Step(8, kFrame);  // 1.5 s: second move halfway
    EXPECT_EQ(trace, std::vector<std::string>{"move"});
    EXPECT_NEAR(a->Position().y, 2.5f, 1e-4f);
    Step(10, kFrame);  // 2.5 s: the yoyo half plays backwards
    // 2.5 s mirrors to 1.5 s of the forward pass, so y is the same as in the check before.
    EXPECT_NEAR(a->Position().y, 2.5f, 1e-4f);
    Step(14, kFrame);
    // At 3.9 s the first move has been played backwards almost to its start without its callback
    // running a second time.
    EXPECT_EQ(trace.size(), 1u);
    Step(1, kFrame);  // 4.0 s
    EXPECT_EQ(trace, (std::vector<std::string>{"move", "sequence"}));
    ExpectNear(a->Position(), {0, 0, 0});
    EXPECT_EQ(b->LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(host->value, 0.0f);
    EXPECT_TRUE(s.IsDone());
    EXPECT_EQ(Live(), 0u);
}

TEST_F(TweenTest, ACompletionCallbackCanStartAnotherTween) {
    a->SetPosition({0, 0, 0});
    Tween second;
    Tweens::Move(*a, {1, 0, 0}, 0.5f).OnComplete([&] {
        // Its start is read after the first tween's last write, so it begins at (1, 0, 0) and
        // moves only in y.
        second = Tweens::Move(*a, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
    });
    Step(5, kFrame);
    ExpectNear(a->Position(), {1, 0, 0});
    ASSERT_FALSE(second.IsDone());
    Step(1, kFrame);  // the new tween advances from the next frame on
    EXPECT_NEAR(a->Position().y, 0.2f, 1e-5f);
    Step(4, kFrame);
    ExpectNear(a->Position(), {1, 1, 0});
    EXPECT_TRUE(second.IsDone());
}

TEST_F(TweenTest, ATweenOnADestroyedTargetStopsSilentlyAndKillByTargetStopsOnlyItsTweens) {
    int completions = 0;
    Tween onA = Tweens::Move(*a, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    // The sequence has no target of its own here, only a child on a, and must end when that
    // child's target is gone.
    Sequence holdsA = Tweens::NewSequence().Append(Tweens::Scale(*a, 3.0f, 1.0f));
    Tween onB = Tweens::Move(*b, {5, 0, 0}, 1.0f);
    Tween onHost = FloatTween(1, 1.0f).OnComplete([&] { ++completions; });
    Step(2, kFrame);
    engine::Destroy(&a->Owner());
    Step(1, kFrame);
    Step(1, kFrame);
    EXPECT_TRUE(onA.IsDone());
    EXPECT_TRUE(holdsA.IsDone());
    EXPECT_FALSE(onB.IsDone());

    // Returns the number of tweens stopped. The float tween targets the Host component on the same
    // object, so it is not counted and runs on to completion.
    EXPECT_EQ(Tweens::KillTarget(*b), 1);
    EXPECT_TRUE(onB.IsDone());
    const float x = b->Position().x;
    Step(10, kFrame);
    EXPECT_EQ(b->Position().x, x);
    EXPECT_TRUE(onHost.IsDone());
    EXPECT_EQ(completions, 1);  // only the host tween completed
    EXPECT_EQ(Live(), 0u);
    // Losing a target is an ordinary event, so it must leave no warning or error in the log.
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.message;
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    a->SetPosition({0, 0, 0});
    b->SetPosition({0, 0, 0});
    Time::SetTimeScale(0);
    Tweens::Move(*a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::Move(*b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(5, kFrame);
    EXPECT_NEAR(a->Position().x, 0.5f, 1e-5f);
    EXPECT_EQ(b->Position().x, 0.0f);
    // The time scale is set through a static call and not on this scene, so the test puts it back
    // itself.
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, SnappingRoundsAndIsOffByDefault) {
    // At one unit a frame the values are whole apart from float error. The exact comparison shows
    // that rounding removes this error on a, while b is compared with a tolerance.
    Tweens::Move(*a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetSnapping();
    Tweens::Move(*b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(3, kFrame);
    EXPECT_EQ(a->Position().x, 3.0f);
    Step(1, kFrame);
    EXPECT_EQ(a->Position().x, 4.0f);
    EXPECT_NEAR(b->Position().x, 4.0f, 1e-5f);
    Step(1, kFrame);
    EXPECT_NEAR(b->Position().x, 5.0f, 1e-5f);
}

TEST_F(TweenTest, ARoutineWaitsForATweensCompletion) {
    bool resumed = false;
    Tween t = Tweens::Move(*a, {1, 0, 0}, 0.5f);
    // A coroutine made from a lambda reaches its captures through the lambda object, so that
    // object must outlive the routine. Keeping it in a named local does this, while calling a
    // temporary lambda would leave the captures dangling.
    auto wait = [&]() -> Routine {
        co_await t;
        resumed = true;
    };
    host->StartRoutine(wait());
    Step(5, kFrame);
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(resumed);  // routines run before the tween pass: it sees completion next frame
    Step(1, kFrame);
    EXPECT_TRUE(resumed);

    // A killed tween counts as done too, so a waiting routine never hangs.
    resumed = false;
    // The lambda captures t by reference, so the second routine waits for this new tween and not
    // for the finished one.
    t = Tweens::Move(*a, {2, 0, 0}, 5.0f);
    host->StartRoutine(wait());
    Step(2, kFrame);
    t.Kill();
    Step(1, kFrame);
    EXPECT_TRUE(resumed);
}

TEST_F(TweenTest, AFailingSetterIsLoggedAndStopsOnlyItsTween) {
    // The setter throws on its first write, and the good tween must still be running after that
    // same frame.
    Tween bad = Tweens::To(
        *host, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
    Tween good = Tweens::Move(*a, {1, 0, 0}, 1.0f);
    Step(1, kFrame);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_FALSE(good.IsDone());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "setter broke"));
}

}  // namespace
