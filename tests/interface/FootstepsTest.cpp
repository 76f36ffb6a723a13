/*
 * Plays the runner's animations in the running game and counts the step sounds that begin: none in
 * a second of standing, four over two cycles of the run clip. The count comes from the audio
 * mixer's voices, so the tests step the game frame by frame and add up the readings. A separate
 * case loads a scene with an unknown sound name and checks the text of the load error.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "tests/interface/InterfaceFixture.h"

namespace {

class FootstepsTest : public InterfaceFixture {
protected:
    // Voices of the step sound begun since the last call.
    int NewSteps() {
        // No record is kept between calls: a voice counts as new by its position alone, which must
        // not exceed 735 times its pitch plus 0.5. At pitch 1.2 the limit is 882.5, so a voice at
        // 882 counts and one at 1764 does not.
        const engine::AudioMixer& mixer = engine::Audio::Get().Mixer();
        int begun = 0;
        for (int i = 0; i < engine::AudioMixer::kVoices; ++i) {
            const engine::AudioMixer::VoiceState v = mixer.Voice(i);
            begun += v.clip == engine::Audio::Get().Find("step") && v.position <= 735 * v.pitch + 0.5;
        }
        return begun;
    }
};

// The runner's animator as the runner prefab has it, over the bones its clips move, with the
// feet's sound beside it.
constexpr const char* kRunner = R"({"objects": [
    {"id": "runner", "name": "Runner", "components": [
        {"type": "Animator", "controller": "animations/runner.json"}, {"type": "Footsteps", "sound": "step"}]},
    {"id": "hips", "name": "Hips", "parent": "runner"},
    {"id": "spine", "name": "Spine", "parent": "hips"},
    {"id": "head", "name": "Head", "parent": "spine"},
    {"id": "upperArmL", "name": "UpperArm.L", "parent": "spine"}, {"id": "lowerArmL", "name": "LowerArm.L", "parent": "upperArmL"},
    {"id": "upperArmR", "name": "UpperArm.R", "parent": "spine"}, {"id": "lowerArmR", "name": "LowerArm.R", "parent": "upperArmR"},
    {"id": "upperLegL", "name": "UpperLeg.L", "parent": "hips"}, {"id": "lowerLegL", "name": "LowerLeg.L", "parent": "upperLegL"},
    {"id": "upperLegR", "name": "UpperLeg.R", "parent": "hips"}, {"id": "lowerLegR", "name": "LowerLeg.R", "parent": "upperLegR"}]})";

TEST_F(FootstepsTest, TheRunClipSoundsAStepAsEachFootComesDownAndNoneWhileStanding) {
    Start();
    WaitForLevel("Level 1");
    LoadScene(kRunner, "runner.json");
    StepSeconds(1.0f);
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame, Step()) steps += NewSteps();
    EXPECT_EQ(steps, 0) << "standing";
    FindComponent<engine::Animator>("Runner")->SetBool("Run", true);
    StepSeconds(0.3f);
    NewSteps();
    for (int frame = 0; frame < 72; ++frame, Step()) steps += NewSteps();  // 1.2 s: two clip cycles
    // Two footfalls in each of two cycles make 4. Whole cycles give that count wherever in the
    // clip the window opens.
    EXPECT_EQ(steps, 4);
}

TEST_F(FootstepsTest, AnUnknownSoundIsALoadError) {
    Start();
    const std::string message = ContentErrorOf(R"({"objects": [{"id": "r", "name": "R", "components": [
        {"type": "Footsteps", "sound": "clatter"}]}]})",
                                               "scenes/bad.json");
    // Object id, field and bad value are looked for one by one, so the wording around them may
    // change.
    EXPECT_NE(message.find("object 'r'"), std::string::npos) << message;
    EXPECT_NE(message.find("Footsteps.sound"), std::string::npos) << message;
    EXPECT_NE(message.find("no sound named 'clatter'"), std::string::npos) << message;
}

}  // namespace
