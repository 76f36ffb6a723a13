/*
 * Checks that moments of play give the right sound and haptic tap, and that a faulty cue is
 * refused when its scene loads. A recording device takes the place of the audio output; a test
 * raises a moment, steps one frame, and then Heard() works out from the samples and the mixer's
 * voices what began in it. Haptics are compared through their running play counts. StartQuiet()
 * has to come before the first Heard().
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraShake.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/services/Haptics.h"
#include "finale/FinaleController.h"
#include "tests/interface/InterfaceFixture.h"
#include "tests/interface/RecordingDevice.h"
#include "track/PoolFx.h"
#include "track/PoolManager.h"

namespace {

using engine::HapticStrength;

// An effect as the runner's portal bursts and the boss's speed lines carry it: started by code,
// heard through the cue beside it.
constexpr const char* kEffectScene = R"({"objects": [
    {"id": "portalFx", "name": "Portal Burst", "components": [
        {"type": "ParticleSystem", "looping": false, "playOnAwake": false, "duration": 0.8},
        {"type": "FeedbackOnPlay", "cue": {"sound": "portal", "haptic": "Medium"}}]},
    {"id": "bossWind", "name": "Boss Wind", "components": [
        {"type": "ParticleSystem", "playOnAwake": false},
        {"type": "FeedbackOnPlay", "cue": {"sound": "launch", "haptic": "Medium"}}]}]})";

// A moment of play, how a test brings it about, and what the player should hear and feel.
struct Moment {
    const char* what;
    // To be followed by exactly one Step, since Heard() looks at the last frame alone.
    std::function<void()> raise;
    const char* sound;
    HapticStrength haptic;
};

class FeedbackTest : public InterfaceFixture {
protected:
    // The main scene over small levels, with the level loaded, the effect holders beside it and
    // every sound of the start-up over.
    void StartQuiet() {
        Start();
        WaitForLevel("Level 1");
        LoadScene(kEffectScene, "effects.json");
        auto device = std::make_unique<RecordingDevice>();
        // The device is handed over to Audio below, so the raw pointer is kept first; it is good
        // while Audio still holds this device.
        recorder = device.get();
        engine::Audio::Get().SetDevice(std::move(device));
        StepSeconds(1.0f);
    }

    // The effect begun in the last frame: "" when the frame was silent or no effect began (the
    // music plays on between moments), the effect's name when one voice began it, "?" for
    // anything else (two sounds, one sound twice). Effects play at a pitch of their own each
    // time, so the voice tells which clip it plays rather than the samples.
    std::string Heard() const {
        const std::vector<float>& out = recorder->out;
        // Checked ahead of the voices: with sound off a voice may still be running, but silent
        // output counts as nothing heard. An empty buffer counts as silent too.
        if (std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; })) return "";
        const engine::AudioMixer& mixer = engine::Audio::Get().Mixer();
        const double frame = static_cast<double>(out.size() / 2);  // NOLINT(bugprone-integer-division): stereo frames
        std::string heard;
        int begun = 0;
        for (int i = 0; i < engine::AudioMixer::kVoices; ++i) {
            const engine::AudioMixer::VoiceState voice = mixer.Voice(i);
            // A voice begun in this frame has moved at most frame * pitch samples. With 800 frames
            // at pitch 1.05 that is 840, so a voice at 1680 began earlier and is skipped, as the
            // running music is; 0.5 allows for rounding.
            if (!voice.clip || voice.position > frame * voice.pitch + 0.5) continue;
            ++begun;
            heard = "?";
            for (const char* name : kSounds)
                if (engine::Audio::Get().Find(name) == voice.clip) heard = name;
        }
        // Two new voices give "?" even when both play the same clip, which is how a doubled sound
        // is caught.
        return begun == 0 ? "" : begun == 1 ? heard : "?";
    }

    struct Taps {
        int light, medium, heavy;
        // Compares all three counters, so an extra tap of another strength fails a test as well.
        bool operator==(const Taps&) const = default;
    };
    static Taps HapticTaps() {
        const engine::Haptics& h = engine::Haptics::Get();
        return {h.PlayCount(HapticStrength::Light), h.PlayCount(HapticStrength::Medium),
                h.PlayCount(HapticStrength::Heavy)};
    }

    void Poof(const char* prefab) {
        auto& library = Runtime().GetSystem<engine::PrefabLibrary>();
        PoolFx* fx = PoolManager::Instance()->ReuseObject(library.Get(prefab).GetComponent<PoolFx>(), {0, 1, 5},
                                                          engine::Quaternion::Identity());
        ASSERT_NE(fx, nullptr);
    }
    // A finale in progress and one tap of a finger on an empty part of the screen.
    void FinaleTap() {
        FinaleController::Instance()->StartFinale(0.5f);
        // The finale gets one frame before the tap. Press and release stay queued, so the caller's
        // next Step delivers the whole tap in the frame that Heard() examines.
        Step();
        engine::Input::System()->PressPointer({100, 300});
        engine::Input::System()->ReleasePointer({100, 300});
    }

    std::vector<Moment> Moments() {
        auto play = [this](const char* effect) { FindComponent<engine::ParticleSystem>(effect)->Play(); };
        // The list is played through in one session, each moment over the state left by those
        // before it, with the two level ends last. Some lambdas hold `this`, so the list must not
        // outlive the fixture.
        return {
            {"a pickup that helps", [this] { Poof("prefabs/poof_star.json"); }, "pickup", HapticStrength::Light},
            {"a pickup that hurts", [this] { Poof("prefabs/poof_dust.json"); }, "pickup_bad", HapticStrength::Medium},
            {"a portal", [play] { play("Portal Burst"); }, "portal", HapticStrength::Medium},
            {"the boss's launch", [play] { play("Boss Wind"); }, "launch", HapticStrength::Medium},
            {"a finale tap", [this] { FinaleTap(); }, "tap", HapticStrength::Light},
            {"the wall hit", [] { GameC::Instance()->WallHit.Raise(); }, "wall", HapticStrength::Heavy},
            {"the win screen", [] { GameC::Instance()->LevelEnd(true); }, "win", HapticStrength::Medium},
            {"death and the lose screen", [] { GameC::Instance()->LevelEnd(false); }, "lose", HapticStrength::Heavy},
        };
    }

    // A sound missing here would make Heard() answer "?" for its clip. "click" belongs to no
    // moment, but lets a button's sound be reported by name.
    static constexpr const char* kSounds[] = {"pickup", "pickup_bad", "portal", "launch", "tap",
                                              "wall",   "win",        "lose",   "click"};
    // Null until StartQuiet() has run, and not owned by the fixture.
    RecordingDevice* recorder = nullptr;
};

}  // namespace

TEST_F(FeedbackTest, EachMomentPlaysItsSoundAndItsHapticTapOnce) {
    StartQuiet();
    for (const Moment& m : Moments()) {
        SCOPED_TRACE(m.what);
        ASSERT_EQ(Heard(), "");
        // Copies the counters and raises the one that should move: from {2, 5, 1} a Medium moment
        // expects {2, 6, 1}.
        Taps expected = HapticTaps();
        ++(m.haptic == HapticStrength::Light    ? expected.light
           : m.haptic == HapticStrength::Medium ? expected.medium
                                                : expected.heavy);
        m.raise();
        Step();
        EXPECT_EQ(Heard(), m.sound);
        EXPECT_TRUE(HapticTaps() == expected);
        StepSeconds(1.0f);  // the sound has run out
    }
}

// A pooled poof is started again while its last burst still shows: every pickup is heard.
TEST_F(FeedbackTest, APoofReusedWhileStillShowingIsHeardAgain) {
    StartQuiet();
    for (int i = 0; i < 9; ++i) {  // more pickups than the pool has copies
        SCOPED_TRACE(i);
        const Taps before = HapticTaps();
        Poof("prefabs/poof_star.json");
        Step();
        EXPECT_EQ(Heard(), "pickup");
        EXPECT_EQ(HapticTaps().light, before.light + 1);
        StepSeconds(0.2f);
    }
}

TEST_F(FeedbackTest, WithSoundAndVibrationOffNothingIsHeardOrFeltButTheWallStillBurstsConfetti) {
    StartQuiet();
    Tap("settingsGear");
    StepSeconds(0.3f);
    Tap("soundButton");
    Tap("vibrationButton");
    StepSeconds(1.0f);
    // Taken after the menu taps, so that a haptic from the buttons themselves is not counted.
    const Taps before = HapticTaps();
    for (const Moment& m : Moments()) {
        SCOPED_TRACE(m.what);
        m.raise();
        Step();
        EXPECT_EQ(Heard(), "") << "the mixer mixes nothing audible";
        StepSeconds(0.3f);
    }
    EXPECT_TRUE(HapticTaps() == before) << "no tap reaches the device";
    // The wall hit lies about 0.95 s back by now, three waits of 0.3 s and three single frames,
    // with the win and the loss raised after it.
    EXPECT_TRUE(FindComponent<engine::ParticleSystem>("Confetti")->IsAlive());
}

TEST_F(FeedbackTest, TheWallHitBurstsConfettiAndShakesTheCameraThroughTheMainScene) {
    StartQuiet();
    auto* confetti = FindComponent<engine::ParticleSystem>("Confetti");
    auto* shake = FindComponent<CameraShake>("Camera");
    ASSERT_FALSE(confetti->IsPlaying());
    ASSERT_FALSE(shake->Enabled());
    // Kept from before the hit, so that an offset left behind by the shake would show in the last
    // check.
    const engine::Vector3 rest = Find("Camera")->GetTransform().LocalPosition();

    GameC::Instance()->WallHit.Raise();
    Step();
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_TRUE(shake->Enabled());
    EXPECT_FALSE(Find("Camera")->GetTransform().LocalPosition() == rest);
    StepSeconds(1.0f);
    EXPECT_FALSE(shake->Enabled());
    EXPECT_EQ(Find("Camera")->GetTransform().LocalPosition(), rest);
}

TEST_F(FeedbackTest, WithoutTheCallsInTheSceneTheWallHitIsOnlyHeard) {
    // Replaces the cue by one with a sound and a haptic but no calls: the confetti and the shake
    // hang on the scene's wiring, not on the hit itself.
    Patch("feedback", "GameFeedback", "wallHit", Json::parse(R"({"sound": "wall", "haptic": "Heavy"})"));
    StartQuiet();
    GameC::Instance()->WallHit.Raise();
    Step();
    EXPECT_EQ(Heard(), "wall");
    EXPECT_FALSE(FindComponent<engine::ParticleSystem>("Confetti")->IsPlaying());
    EXPECT_FALSE(FindComponent<CameraShake>("Camera")->Enabled());
}

TEST_F(FeedbackTest, ABadCueIsALoadErrorNamingFileObjectAndField) {
    Start();
    struct Case {
        const char* cue;
        const char* problem;
    };
    // Each cue has one thing wrong. The last one targets an object that does exist in the scene,
    // so the refusal is about the method and not the target.
    for (const Case c : {Case{R"({"sound": "trumpet"})", "no sound named 'trumpet'"},
                         Case{R"({"sound": "tap", "haptic": "Strong"})", "unknown value 'Strong'"},
                         Case{R"({"sound": "tap", "volume": 2})", "volume is from 0 to 1"},
                         Case{R"({"sound": "tap", "pitch": 2})", "unknown cue member 'pitch'"},
                         Case{R"({"calls": [{"target": "fx", "method": "ParticleSystem.Play"}]})",
                              "'ParticleSystem.Play' is not a method that content may call"}}) {
        SCOPED_TRACE(c.cue);
        const std::string scene = std::string(R"({"objects": [{"id": "fx", "name": "Fx", "components": [
            {"type": "ParticleSystem"}, {"type": "FeedbackOnPlay", "cue": )") +
                                  c.cue + "}]}]}";
        const std::string message = ContentErrorOf(scene, "scenes/bad.json");
        // The parts are looked for one by one, so the wording between file, object, field and
        // problem is free to change.
        EXPECT_NE(message.find("scenes/bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("object 'fx'"), std::string::npos) << message;
        EXPECT_NE(message.find("cue"), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

TEST_F(FeedbackTest, AnEffectWithoutAParticleSystemIsALoadError) {
    Start();
    try {
        Scenes().LoadSceneFromTextNow(R"({"objects": [{"id": "fx", "name": "Fx", "components": [
            {"type": "FeedbackOnPlay", "cue": {"sound": "tap"}}]}]})",
                                      "scenes/bad.json", engine::LoadSceneMode::Additive);
        // Reached only if the load returns. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        // The scene text never sets `particle`, yet the error must name that field.
        EXPECT_NE(message.find("FeedbackOnPlay.particle"), std::string::npos) << message;
        EXPECT_NE(message.find("object 'fx'"), std::string::npos) << message;
    }
}
