/*
 * Tests the camera's shake and confetti through CameraController, on the rig that CameraFixture
 * builds. The shake tests let the shake that starts at creation run out, trigger a new one and
 * follow it frame by frame with Watch, which records when the camera last moved and when the
 * component switched itself off. Those two moments differ because the shaking time drains at
 * decreaseFactor while a separate timer ends the shake. The confetti test plays the particles,
 * loads the next level and plays them again.
 */
#include <string>

#include "camera/CameraFx.h"
#include "camera/CameraShake.h"
#include "engine/anim/ParticleSystem.h"
#include "tests/camera/CameraFixture.h"

namespace {
using engine::Vector3;

class CameraEffectsTest : public CameraFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Transform& Cam() { return Find("Camera")->GetTransform(); }
    CameraShake& Shaker() { return *FindComponent<CameraShake>("Camera"); }
    engine::ParticleSystem& Confetti() { return *FindComponent<engine::ParticleSystem>("Confetti"); }
    engine::ParticleSystem& Sparkle() { return *FindComponent<engine::ParticleSystem>("Sparkle"); }

    // Past the timer every component starts when it is first enabled, at creation.
    void LaunchAndSettle(const std::string& shake) {
        // The two seconds outlast the longest shakeDuration used here, 1 s, so the shake begun at
        // creation is over and the component is disabled when a test takes over.
        Launch("", shake);
        RunUntilLevelLoaded();
        StepSeconds(2, kFrame);
    }

    // Frames (from 1) of one shake: the last with the camera displaced, the one that ended it.
    struct Run {
        int lastDisplaced = 0;
        int ended = 0;
        float largestDisplacement = 0;
        bool heldStillBeforeTheEnd = false;  // enabled, not displaced, on a frame before the end
    };
    // Call it right after starting a shake, as frame 1 is the first step from then on. The default
    // of 0 for shakeAgainAt matches no frame, so no second shake is triggered. If the shake has
    // not ended after 240 frames, which is 4 s, ended stays 0 and the caller's check fails.
    Run Watch(Vector3 original, int shakeAgainAt = 0) {
        Run run;
        for (int frame = 1; frame <= 240 && !run.ended; ++frame) {
            if (frame == shakeAgainAt) Controller().CameraShake();
            Step(1, kFrame);
            const float d = (Cam().LocalPosition() - original).Magnitude();
            if (d > 1e-6f) run.lastDisplaced = frame;
            if (d > run.largestDisplacement) run.largestDisplacement = d;
            if (!Shaker().Enabled())
                run.ended = frame;
            else if (d <= 1e-6f)
                run.heldStillBeforeTheEnd = true;
        }
        return run;
    }
};

TEST_F(CameraEffectsTest, ShakeEndsOnItsTimerWithTheCameraBackInPlace) {
    struct Case {
        float duration, decreaseFactor;
        int lastDisplaced;  // about; 0 when the camera never moves
        int ended;          // about
        bool heldStill;
    };
    // With duration 1 and factor 2 the shaking time is used up after 0.5 s, at frame 30, and the
    // camera waits in place until the timer ends at frame 60. With factor 0.5 it would last 2 s,
    // but the timer cuts it off at frame 60.
    for (Case c :
         {Case{0, 1, 0, 1, false}, Case{1, 2, 30, 60, true}, Case{1, 1, 60, 60, false}, Case{1, 0.5f, 60, 60, false}}) {
        SCOPED_TRACE("shakeDuration " + std::to_string(c.duration) + ", decreaseFactor " +
                     std::to_string(c.decreaseFactor));
        RestartRuntime();
        LaunchAndSettle("\"shakeDuration\": " + std::to_string(c.duration) +
                        ", \"decreaseFactor\": " + std::to_string(c.decreaseFactor));
        ASSERT_FALSE(Shaker().Enabled()) << "idle until a shake";
        // Set after settling and away from the origin, so the shake has to return to where the
        // camera stood when it began, not to its place in the scene.
        const Vector3 original(1, 2, 3);
        Cam().SetLocalPosition(original);

        Controller().CameraShake();
        EXPECT_TRUE(Shaker().Enabled());
        const Run run = Watch(original);
        EXPECT_NEAR(run.lastDisplaced, c.lastDisplaced, 1);
        EXPECT_NEAR(run.ended, c.ended, 1);
        EXPECT_EQ(run.heldStillBeforeTheEnd, c.heldStill);
        EXPECT_LE(run.largestDisplacement, 0.7f + 1e-5f) << "within shakeAmount";
        if (c.duration > 0) {
            EXPECT_GT(run.largestDisplacement, 0.05f);
        }
        EXPECT_TRUE(Near(Cam().LocalPosition(), original, 1e-6f));
        Step(5, kFrame);
        EXPECT_TRUE(Near(Cam().LocalPosition(), original, 1e-6f));
    }
}

// At factor 2 a full second of shaking time lasts 30 frames, so the refill at frame 20 carries the
// movement to about frame 50. The end stays near frame 60; a restarted timer would push it to
// about 80.
TEST_F(CameraEffectsTest, AShakeDuringAShakeRefillsTheTimeButTheFirstTimerEndsIt) {
    LaunchAndSettle(R"("shakeDuration": 1, "decreaseFactor": 2, "shakeAmount": 0.3)");
    const Vector3 original(0, 0, 0);
    Controller().CameraShake();
    const Run run = Watch(original, 20);
    EXPECT_NEAR(run.lastDisplaced, 50, 1) << "refilled at frame 20";
    EXPECT_NEAR(run.ended, 60, 1);
    EXPECT_LE(run.largestDisplacement, 0.3f + 1e-5f) << "the place recorded first stays the centre";
    EXPECT_TRUE(Near(Cam().LocalPosition(), original, 1e-6f));
}

TEST_F(CameraEffectsTest, ConfettiPlaysAndALevelLoadClearsItWithItsChildren) {
    Launch();
    RunUntilLevelLoaded();
    Step(10, kFrame);
    EXPECT_EQ(Confetti().ParticleCount() + Sparkle().ParticleCount(), 0) << "not played on its own";

    Controller().Confetti();
    Step(3, kFrame);
    EXPECT_TRUE(Confetti().IsEmitting());
    EXPECT_TRUE(Sparkle().IsEmitting());
    EXPECT_GT(Confetti().ParticleCount(), 0);
    EXPECT_GT(Sparkle().ParticleCount(), 0);

    // Nothing is stepped between this call and the checks, so the particles must be cleared within
    // the call.
    GameC::Instance()->NextLevel();
    EXPECT_EQ(Confetti().ParticleCount(), 0) << "cleared as the load starts";
    EXPECT_EQ(Sparkle().ParticleCount(), 0);
    RunUntilLevelLoaded();
    // Half a second at 20 particles per second would leave about 10 in each system if either were
    // still emitting.
    Step(30, kFrame);
    EXPECT_EQ(Confetti().ParticleCount() + Sparkle().ParticleCount(), 0) << "and no longer emitting";

    Controller().Confetti();
    // One frame is enough, because the burst of 30 is due at time 0.
    Step(1, kFrame);
    EXPECT_GT(Confetti().ParticleCount(), 0) << "plays again in the new level";
}
}  // namespace
