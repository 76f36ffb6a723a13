/*
 * Checks that sounds are made, read and mixed as the engine promises. Clips come from three
 * sources here: constant buffers, JSON effect descriptions rendered by SynthEffect, and WAVE bytes
 * assembled in memory and written to a temporary folder. The mixer tests drive AudioMixer directly
 * and compare single samples, so they need no device. The fixture tests at the end go through
 * Audio, whose constructor loads the sounds folder, so content has to be written and the content
 * root set before one is built. Refused input is checked by exception type and, for files, by the
 * names its message carries.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SynthEffect.h"
#include "engine/audio/WavFile.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::AudioMixer;
using engine::SoundClip;

SoundClip Constant(float value, size_t frames) { return SoundClip{std::vector<float>(frames, value)}; }

// A 16-bit PCM WAVE file of `channels` interleaved channels.
std::string Wav(int channels, int rate, const std::vector<int16_t>& samples) {
    // Emits the low byte first, as WAVE fields require, whatever the byte order of the host:
    // le(0x0102, 2) gives the bytes 02 01.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The vector holds the samples of all channels, two bytes each, so this is the size of the
    // whole data chunk. The RIFF size adds 36 for what lies between that field and the samples: 4
    // for "WAVE", 24 for the format chunk and 8 for the data header.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
                      le(static_cast<uint32_t>(channels), 2) + le(static_cast<uint32_t>(rate), 4) +
                      le(static_cast<uint32_t>(rate * channels * 2), 4) + le(static_cast<uint32_t>(channels * 2), 2) +
                      le(16, 2) + "data" + le(dataBytes, 4);
    for (int16_t s : samples) out += le(static_cast<uint16_t>(s), 2);
    return out;
}

TEST(AudioMixerTest, MixesVoicesLimitsAndEndsThem) {
    AudioMixer mixer;
    SoundClip a = Constant(0.25f, 4), b = Constant(0.5f, 2), loud = Constant(1.0f, 4);
    mixer.Play(a, 1);
    mixer.Play(b, 0.5f);
    // Six stereo frames, filled with 9 so that a Mix which added to the buffer, or left its tail
    // untouched, would show. Index 4 is the left side of frame 2, where the two-frame clip is
    // over; index 10 is frame 5, past the four-frame clip.
    std::vector<float> out(6 * 2, 9.0f);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);   // 0.25 + 0.5 * 0.5, left
    EXPECT_FLOAT_EQ(out[1], 0.5f);   // and right
    EXPECT_FLOAT_EQ(out[4], 0.25f);  // b has ended
    EXPECT_FLOAT_EQ(out[10], 0.0f);  // both have ended
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    // Two clips at full level add up to 2.0, so the sum reaches the ceiling only if it is limited.
    mixer.Play(loud, 1);
    mixer.Play(loud, 1);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], AudioMixer::kCeiling) << "the limiter holds the sum at -1 dBFS";

    mixer.StopAll();
    mixer.SetMuted(true);
    mixer.Play(a, 1);
    // Four floats are two frames, half of the clip, so the voice must still be active; the next
    // Mix of six frames carries it past its end.
    mixer.Mix(std::span<float>(out.data(), 4));
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 1);  // muted voices still play on, silently, and end
    mixer.Mix(out);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixerTest, ANewSoundBeyondTheVoicesReplacesTheOldest) {
    AudioMixer mixer;
    SoundClip longClip = Constant(0.01f, 1000);
    mixer.Play(longClip, 1);
    // Puts the first voice ten frames ahead of those started next, which makes it clearly the
    // oldest when the marker finds no free voice.
    mixer.Advance(10);
    for (int i = 1; i < AudioMixer::kVoices; ++i) mixer.Play(longClip, 1);
    SoundClip marker = Constant(0.5f, 1000);
    mixer.Play(marker, 1);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoices);
    mixer.Advance(985);  // the first voice would have ended at 990 had it not been replaced
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoices);
}

TEST(SynthEffectTest, RendersTheRequestedLengthWithinItsVolumeAndLayersTones) {
    engine::SynthEffect effect = engine::SynthEffect::Parse(
        nlohmann::json::parse(R"({"wave": "square", "from": 440, "to": 880, "seconds": 0.1, "volume": 0.4})"), "test");
    SoundClip clip = effect.Render();
    EXPECT_EQ(clip.samples.size(), 4410u);
    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    // The upper bound proves that the volume is respected, the lower one that the square wave
    // really comes near it rather than being almost silent.
    EXPECT_LE(peak, 0.4f);
    EXPECT_GT(peak, 0.3f);
    EXPECT_NEAR(clip.samples.back(), 0.0f, 1e-3f);  // fades out: no click at the end

    // Layers sound together: the sum of the tones alone, the later one from its delay.
    const auto tone = [](const char* j) {
        return engine::SynthEffect::Parse(nlohmann::json::parse(j), "test").Render();
    };
    const SoundClip low =
        tone(R"({"wave": "sine", "from": 110, "to": 55, "seconds": 0.2, "decay": 0.05, "sustain": 0.5})");
    const SoundClip high = tone(R"({"wave": "noise", "seconds": 0.1, "lowpass": [4000, 300], "release": 0.02})");
    const SoundClip both =
        tone(R"({"layers": [{"wave": "sine", "from": 110, "to": 55, "seconds": 0.2, "decay": 0.05, "sustain": 0.5},
                                               {"wave": "noise", "seconds": 0.1, "lowpass": [4000, 300], "release": 0.02, "delay": 0.05}]})");
    // The delayed noise ends at 0.05 + 0.1 = 0.15 s, within the 0.2 s of the sine, so it does not
    // lengthen the result.
    ASSERT_EQ(both.samples.size(), low.samples.size());
    // The delay of 0.05 s is 2205 samples and the noise lasts 4410. Sample 2204 is therefore the
    // last one without it, 3000 and 6000 fall inside it, and 8000 comes after its end at 6615.
    for (size_t i : {size_t{100}, size_t{2204}, size_t{3000}, size_t{6000}, size_t{8000}})
        EXPECT_NEAR(both.samples[i],
                    low.samples[i] + (i >= 2205 && i - 2205 < high.samples.size() ? high.samples[i - 2205] : 0.0f),
                    1e-6f)
            << i;

    for (const char* bad : {R"({"wave": "organ"})", R"({"seconds": -1})", R"({"volume": 2})", R"({"pitch": 3})",
                            R"({"layers": []})", R"({"wave": "sine", "layers": [{}]})", R"({"layers": [{"pitch": 1}]})",
                            R"({"seconds": 0.1, "release": 0.2})", R"({"streak": {"step": 1}})", R"({"vary": 20})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::SynthEffect::Parse(nlohmann::json::parse(bad), "test"), engine::ContentError);
    }
}

TEST(WavFileTest, ReadsStereoAtAnotherRateAsMonoAtTheMixerRate) {
    testing_support::TempDir dir;
    std::vector<int16_t> samples;
    // 22050 frames at 22050 Hz last one second, which resampling must preserve. Averaging the
    // channels gives (0.5 + 0) / 2 = 0.25.
    for (int i = 0; i < 22050; ++i) {
        samples.push_back(16384);  // left 0.5
        samples.push_back(0);      // right 0
    }
    auto file = dir.Write("a.wav", Wav(2, 22050, samples));
    SoundClip clip = engine::ReadWavFile(file, "sounds/a.wav");
    EXPECT_NEAR(clip.Seconds(), 1.0f, 1e-3f);
    EXPECT_NEAR(clip.samples[100], 0.25f, 1e-4f);

    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    std::string compressed = Wav(1, 8000, {1, 2});
    // Offset 20 is the low byte of the format tag: 12 bytes of RIFF header, then 8 of chunk name
    // and size. The rest stays valid, so only the format can be the reason for refusal.
    compressed[20] = 3;  // format 3: floating point
    // Cutting at 30 bytes ends the file inside the format chunk, before the bits per sample at
    // offset 34.
    const Case cases[] = {{"text", "hello", "not a WAVE file"},
                          {"compressed", compressed, "uncompressed PCM"},
                          {"truncated", Wav(1, 8000, {1, 2, 3}).substr(0, 30), "expected 8- or 16-bit PCM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The path on disk and the name passed beside it differ on purpose: the error has to
            // carry the second one.
            engine::ReadWavFile(dir.Write(std::string(c.name) + ".wav", c.bytes), "sounds/bad.wav");
            ADD_FAILURE() << "read";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("sounds/bad.wav"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

class AudioTest : public testing_support::HeadlessFixture {};

TEST_F(AudioTest, ShippedEffectsLoadAndPlayForTheirLengthOnTheNullDevice) {
    auto& audio = engine::Audio::Get();
    for (const char* name : {"coin", "hit", "portal", "win", "lose", "tap"}) EXPECT_TRUE(audio.HasSound(name)) << name;
    audio.Play("coin");
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 1);
    // The extra 0.02 s carries the clock past the end of the clip, so the voice has finished when
    // it is counted.
    StepSeconds(audio.Find("coin")->Seconds() + 0.02f);
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 0);

    // A missing sound is no error for the caller, and asking for it twice must leave one warning,
    // not one per play.
    audio.Play("trumpet");
    audio.Play("trumpet");
    int warnings = 0;
    for (const auto& e : log.Entries()) warnings += e.message.find("no sound named 'trumpet'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioTest, WavFilesInTheSoundsFolderAreLoadedAndBadOnesNamed) {
    testing_support::TempDir content;
    content.Write("sounds/effects.json", R"({"coin": {"wave": "sine"}})");
    // Already mono at 44100 Hz, so no resampling changes the count, and 441 samples tell the file
    // apart from the synthesised effect of the same name.
    content.Write("sounds/coin.wav", Wav(1, 44100, std::vector<int16_t>(441, 8192)));
    SetContentRoot(content.Path());
    {
        engine::Audio audio(Runtime());
        ASSERT_TRUE(audio.HasSound("coin"));
        EXPECT_EQ(audio.Find("coin")->samples.size(), 441u);  // the file replaces the synthesised one
    }
    // A string where a number belongs. The constructor must throw even though coin.wav would still
    // supply that sound, and the message must lead from file to effect to field.
    content.Write("sounds/effects.json", R"({"coin": {"wave": "sine", "volume": "loud"}})");
    try {
        engine::Audio audio(Runtime());
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/effects.json: effect 'coin': field 'volume'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
