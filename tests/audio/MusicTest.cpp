/*
 * Tests music from its JSON description to the samples heard. MusicTrack::Parse checks the
 * description and turns steps into sample positions; MusicPlayer renders sections, a layer and
 * stings from it; AudioMixer puts that music under the sound effects. Time passes in the player
 * only as samples are rendered, so the tests render exactly up to a step or bar line, look at the
 * state, and render on. Parsed tracks are kept in locals that outlive the rendering. The last test
 * leaves music aside and checks the pitch rules that Audio applies to repeated effects.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/MusicTrack.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::MusicPlayer;
using engine::MusicTrack;

MusicTrack Track(const std::string& json) { return MusicTrack::Parse(nlohmann::json::parse(json), "music/test.json"); }

// `steps` tokens, all rests but `note` at `at`.
std::string Steps(int steps, int at, const std::string& note) {
    // Steps(4, 1, "A4") gives ". A4 . . "; the trailing space does no harm to the parser. The
    // count must make whole bars or the track is refused.
    std::string s;
    for (int i = 0; i < steps; ++i) s += (i == at ? note : std::string(".")) + " ";
    return s;
}

// Renders `frames` samples in uneven chunks, as a device asks for them.
std::vector<float> Render(MusicPlayer& player, size_t frames) {
    std::vector<float> out(frames, 0.0f);
    // The sizes run 97, 680, 709, 912 and so on, and the added 1 keeps them from reaching zero,
    // which would loop for ever. The last chunk is cut to what remains, so the buffer is filled
    // exactly. Notes thus begin at odd places within a chunk, which shows up any timing rounded to
    // chunk borders.
    for (size_t done = 0, chunk = 97; done < frames; done += chunk, chunk = chunk * 7 % 1013 + 1)
        player.Render(std::span<float>(out.data() + done, std::min(chunk, frames - done)));
    return out;
}

size_t FirstSound(const std::vector<float>& out) {
    // Compares with exactly zero, so silence before a note has to be true silence. If nothing
    // sounds, the result is the size of the buffer, which then fails the comparison with the
    // onset.
    return static_cast<size_t>(std::find_if(out.begin(), out.end(), [](float s) { return s != 0.0f; }) - out.begin());
}

// A click is a sudden difference between neighbouring samples, so the largest one in the range is
// what the tests put a limit on.
float LargestJump(const std::vector<float>& out, size_t from, size_t to) {
    float jump = 0;
    for (size_t i = from + 1; i < to; ++i) jump = std::max(jump, std::abs(out[i] - out[i - 1]));
    return jump;
}

TEST(MusicPlayerTest, NotesBeginAtTheSampleOfTheirStepForTheTempo) {
    struct Case {
        float tempo;
        int stepsPerBeat;
        int step;      // from the start of the section
        size_t onset;  // sample at 44.1 kHz
    };
    // A step lasts 60 / tempo / stepsPerBeat seconds; onsets round to the nearest sample.
    for (const Case c : {Case{120, 4, 0, 0}, Case{120, 4, 1, 5513}, Case{120, 4, 16, 88200}, Case{100, 4, 5, 33075},
                         Case{137.5f, 4, 3, 14433}, Case{90, 3, 7, 68600}, Case{174, 2, 9, 68431}}) {
        SCOPED_TRACE("tempo " + std::to_string(c.tempo) + " step " + std::to_string(c.step));
        // Patterns must fill whole bars of four beats. Two bars are written because some steps lie
        // in the second one, such as step 16 of 16 a bar and step 9 of 8 a bar.
        const int bar = 4 * c.stepsPerBeat;
        const MusicTrack track = Track(R"({"tempo": )" + std::to_string(c.tempo) + R"(, "stepsPerBeat": )" +
                                       std::to_string(c.stepsPerBeat) + R"(,
            "instruments": {"beep": {"wave": "square", "volume": 0.5, "attack": 0}},
            "patterns": {"p": {"beep": ")" +
                                       Steps(2 * bar, c.step, "A4") + R"("}},
            "sections": {"s": {"order": ["p"], "loop": false}}})");
        EXPECT_EQ(track.StepOnset(c.step, MusicPlayer::kSampleRate), static_cast<int64_t>(c.onset));
        MusicPlayer player;
        player.Play(track, 0);
        // Renders past the onset so that a late note is still found and reported by its position.
        // With an attack of 0 the square wave starts at its full volume of 0.5 on its very first
        // sample.
        const std::vector<float> out = Render(player, c.onset + 2000);
        EXPECT_EQ(FirstSound(out), c.onset);
        EXPECT_FLOAT_EQ(out[c.onset], 0.5f);
    }
}

// Two one-bar sections of long sine notes at 120 beats a minute (a bar is 88200 samples).
constexpr const char* kTwoSections = R"({"tempo": 120,
    "instruments": {"low": {"wave": "sine", "volume": 0.3, "attack": 0.01, "release": 0.05},
                    "high": {"wave": "sine", "volume": 0.3, "attack": 0.01, "release": 0.05},
                    "ping": {"wave": "sine", "volume": 0.2, "attack": 0.005, "decay": 0.1, "sustain": 0}},
    "patterns": {"a": {"low": "A3 - - - - - - - A3 - - - - - - -"},
                 "b": {"high": "E4 - - - - - - - E4 - - - - - - -"},
                 "up": {"ping": "A5 . . . A5 . . . A5 . . . A5 . . ."},
                 "ta": {"ping": "C5 E5 G5 C6 - - - - . . . . . . . ."}},
    "sections": {"a": {"order": ["a"]}, "b": {"order": ["b"], "transpose": 2},
                 "layer": {"order": ["up"]}, "sting": {"order": ["ta"], "loop": false}}})";

TEST(MusicPlayerTest, AChangeOfSectionWaitsForTheBarLineAndNothingClicks) {
    const MusicTrack track = Track(kTwoSections);
    const int64_t bar = track.StepOnset(track.StepsPerBar(), MusicPlayer::kSampleRate);
    MusicPlayer player;
    player.Play(track, track.FindSection("a"));
    // 1.3 bars is 114660 samples, well inside the second bar, so a change made at once and one
    // made at the bar line can be told apart.
    std::vector<float> out = Render(player, static_cast<size_t>(bar * 13 / 10));
    player.Play(track, track.FindSection("a"));
    EXPECT_EQ(player.PendingSection(), -1) << "asking for what plays changes nothing";
    player.Play(track, track.FindSection("b"));
    EXPECT_EQ(player.Section(), track.FindSection("a"));
    EXPECT_EQ(player.PendingSection(), track.FindSection("b"));
    // Renders the remaining 61740 samples, which stops just short of the first sample of bar
    // three. The section must still be the old one here, as the change happens when that sample is
    // rendered.
    const std::vector<float> before = Render(player, static_cast<size_t>(2 * bar) - out.size());
    EXPECT_EQ(player.Section(), track.FindSection("a")) << "up to the bar line";
    const std::vector<float> after = Render(player, 4000);
    EXPECT_EQ(player.Section(), track.FindSection("b"));
    EXPECT_EQ(player.PendingSection(), -1);
    // Joined into one run so that the jumps across the borders between the renders are measured
    // too.
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), after.begin(), after.end());
    // An A3 sine at volume 0.3 moves by at most 0.3 * 2π * 220 / 44100, about 0.009 a sample. The
    // limit leaves room for two overlapping notes, while one cut off near its peak would jump by
    // almost 0.3.
    EXPECT_LT(LargestJump(out, 0, out.size()), 0.03f) << "a note's release and the next one's attack, never a step";

    // A sting fades what sounds at once, without a click, and plays through once.
    player.Sting(track, track.FindSection("sting"));
    // Read before anything more is rendered: unlike Play, Sting drops the section at once instead
    // of waiting for the bar line.
    EXPECT_EQ(player.Section(), -1);
    EXPECT_EQ(player.StingSection(), track.FindSection("sting"));
    std::vector<float> sting = Render(player, static_cast<size_t>(bar));
    // The limit is higher than before because the sting climbs to C6, which at volume 0.2 moves by
    // up to 0.03 a sample on its own.
    EXPECT_LT(LargestJump(sting, 0, sting.size()), 0.05f);
    EXPECT_EQ(player.StingSection(), -1) << "once, not round and round";
    // The sting took the place of the loop, so a further second must be silent: no section resumes
    // by itself.
    const std::vector<float> rest = Render(player, 44100);
    EXPECT_EQ(*std::max_element(rest.begin(), rest.end()), 0.0f);
    EXPECT_EQ(player.ActiveVoices(), 0);
}

TEST(MusicPlayerTest, TheLayerJoinsOnTheNextStepInItsPlaceInTheBarAndGlidesToItsLevel) {
    const MusicTrack track = Track(kTwoSections);
    auto onset = [&](int step) { return static_cast<size_t>(track.StepOnset(step, MusicPlayer::kSampleRate)); };
    MusicPlayer player;
    player.Play(track, track.FindSection("a"));
    // Stops halfway between steps 9 and 10, so that the layer is asked for off the grid and must
    // wait.
    Render(player, (onset(9) + onset(10)) / 2);
    player.SetLayer(track.FindSection("layer"));
    player.SetLayerLevel(0.6f);
    // Ends exactly before the first sample of step 10; the single sample rendered next is the one
    // on which the layer joins.
    Render(player, onset(10) - (onset(9) + onset(10)) / 2);
    EXPECT_EQ(player.LayerSection(), -1) << "until the step";
    Render(player, 1);
    EXPECT_EQ(player.LayerSection(), track.FindSection("layer"));
    // Its pattern pings on every beat: the one of step 12 (the bar's fourth beat) is the first heard.
    Render(player, onset(12) - onset(10) - 1);
    // Rendered up to the last sample before step 12. A layer started from its own beginning at
    // step 10 would have pinged there at once, and two voices would be active by now.
    EXPECT_EQ(player.ActiveVoices(), 1) << "the loop's note alone";
    Render(player, 1);
    EXPECT_EQ(player.ActiveVoices(), 2);
    Render(player, static_cast<size_t>(MusicPlayer::kLayerSeconds * MusicPlayer::kSampleRate));
    EXPECT_NEAR(player.LayerLevel(), 0.6f, 1e-4f);
    player.SetLayerLevel(0.2f);
    // 1000 samples are about 23 ms, too short to reach the new level; the 20000 that follow must
    // be enough.
    Render(player, 1000);
    EXPECT_GT(player.LayerLevel(), 0.2f) << "a glide, not a jump";
    Render(player, 20000);
    EXPECT_NEAR(player.LayerLevel(), 0.2f, 1e-4f);
    // Taking the layer away needs no step: LayerSection is -1 before anything more is rendered.
    player.SetLayer(-1);
    EXPECT_EQ(player.LayerSection(), -1);
}

TEST(MusicTrackTest, ABadTrackIsRefusedNamingTheFileAndTheMember) {
    struct Case {
        const char* patterns;
        const char* expected;
    };
    // Each pattern is put into a track whose only instrument is "beep". The tracks give no
    // stepsPerBeat, so bars have 16 steps. The expected texts also fix how an error is located: by
    // pattern, instrument and, for a bad token, its step counted from 1.
    const Case cases[] = {
        {R"({"p": {"drum": "x . . . x . . . x . . . x . . ."}})", "pattern 'p': instrument 'drum': no such instrument"},
        {R"({"p": {"beep": "A4 . ."}})", "pattern 'p': instrument 'beep': 3 steps; expected whole bars of 16"},
        {R"({"p": {"beep": "- . . . . . . . . . . . . . . ."}})", "step 1 '-': a hold with no note before it"},
        {R"({"p": {"beep": "H4 . . . . . . . . . . . . . . ."}})", "step 1 'H4': expected a note"},
        {R"({"p": {"beep": "A4 . . . . . . . . . . . . . . .", "boop": "A4"}})", "instrument 'boop'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns);
        try {
            Track(std::string(R"({"instruments": {"beep": {"wave": "square"}}, "patterns": )") + c.patterns +
                  R"(, "sections": {"s": {"order": ["p"]}}})");
            ADD_FAILURE() << "read";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("music/test.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    try {
        // Patterns and sections are left empty, so that the unknown member of the instrument is
        // what gets reported.
        Track(R"({"instruments": {"beep": {"wave": "square", "reverb": 1}}, "patterns": {}, "sections": {}})");
        ADD_FAILURE() << "read";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("instrument 'beep': field 'reverb': unknown member"), std::string::npos)
            << e.what();
    }
    try {
        // The pattern itself is valid, a full bar from Steps, which leaves the section's reference
        // to "q" as the fault.
        Track(R"({"instruments": {"beep": {}}, "patterns": {"p": {"beep": ")" + Steps(16, 0, "A4") +
              R"("}}, "sections": {"s": {"order": ["q"]}}})");
        ADD_FAILURE() << "read";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("section 's': field 'order': no pattern named \"q\""), std::string::npos)
            << e.what();
    }
}

TEST(AudioMixerMusicTest, TheSumNeverPassesTheCeilingAndTheMusicDipsUnderALoudSound) {
    const MusicTrack track =
        Track(R"({"instruments": {"drone": {"wave": "square", "volume": 0.5, "attack": 0.001, "release": 0.01}},
        "patterns": {"p": {"drone": "A3 - - - - - - - - - - - - - - ."}}, "sections": {"s": {"order": ["p"]}}})");
    engine::AudioMixer mixer;
    mixer.Music().Play(track, 0);
    engine::SoundClip loud{std::vector<float>(44100, 0.9f)};
    std::vector<float> out(2 * 4410);
    mixer.Mix(out);
    const float alone = *std::max_element(out.begin(), out.end());
    EXPECT_NEAR(alone, 0.5f, 0.01f);
    // Six voices of 0.9 and the music at 0.5 could add up to 5.9, so every sample of the buffer is
    // held against the ceiling, not just the peak.
    for (int i = 0; i < 6; ++i) mixer.Play(loud, 1, 1.0f + 0.01f * static_cast<float>(i));
    mixer.Mix(out);
    for (float s : out) ASSERT_LE(std::abs(s), engine::AudioMixer::kCeiling);

    // StopAll ends the effects but not the music, whose level must return to 0.5 once the limiter
    // has recovered over the next second.
    mixer.StopAll();
    for (int i = 0; i < 10; ++i) mixer.Mix(out);  // the limiter lets go again
    EXPECT_NEAR(*std::max_element(out.begin(), out.end()), 0.5f, 0.01f);
    // The clip is silent, so a lower peak can come only from the dip that its last Play argument
    // asks for, not from the limiter. 0.7 takes away that share of the music: 0.5 * (1 - 0.7) =
    // 0.15.
    engine::SoundClip quietBang{std::vector<float>(8820, 0.0f)};
    mixer.Play(quietBang, 1, 1, 0.7f);
    mixer.Mix(out);  // 0.1 s: the dip is complete after 20 ms
    // Index 4000 is frame 2000, about 45 ms in, which leaves out the stretch where the music is
    // still on its way down.
    EXPECT_NEAR(*std::max_element(out.begin() + 4000, out.end()), 0.5f * 0.3f, 0.01f);
    for (int i = 0; i < 8; ++i) mixer.Mix(out);  // the bang has ended; the music comes back
    EXPECT_NEAR(*std::max_element(out.begin(), out.end()), 0.5f, 0.01f);

    mixer.SetMuted(true);
    mixer.Play(loud, 1);
    mixer.Mix(out);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; })) << "sound off: nothing audible";
    EXPECT_EQ(mixer.Music().Section(), 0) << "the music plays on, unheard";
}

class SoundRulesTest : public testing_support::HeadlessFixture {};

TEST_F(SoundRulesTest, AStreakRisesASemitoneAPlayUpToAnOctaveAndAPauseOrALossEndsIt) {
    testing_support::TempDir content;
    content.Write("sounds/effects.json", R"({
        "gain": {"wave": "sine", "seconds": 0.05, "streak": {"within": 0.6, "step": 1, "max": 12}},
        "loss": {"wave": "sine", "seconds": 0.05, "resets": ["gain"]},
        "tap": {"wave": "sine", "seconds": 0.05, "vary": 0.5}})");
    SetContentRoot(content.Path());
    engine::Audio audio(Runtime());
    // Finds the newest voice by its smallest play position and turns its pitch ratio into
    // semitones: a ratio of 2 gives 12, one of about 1.0595 gives 1. Rounding to hundredths
    // removes the float error. With no voice playing, the pitch stays 0 and the result is minus
    // infinity, which matches no expected value.
    auto semitonesOfLastPlay = [&] {
        double position = 1e9;
        float pitch = 0;
        for (int i = 0; i < engine::AudioMixer::kVoices; ++i) {
            const auto v = audio.Mixer().Voice(i);
            if (v.clip && v.position < position) position = v.position, pitch = v.pitch;
        }
        return std::round(12 * std::log2(pitch) * 100) / 100;
    };
    // Time is stepped first, as the gap since the previous play decides whether a streak goes on.
    // StopAll then clears older voices, so the one measured is the one just started; it does not
    // end the streak.
    auto play = [&](const char* name, float afterSeconds) {
        StepSeconds(afterSeconds);
        audio.Mixer().StopAll();
        audio.Play(name);
        return semitonesOfLastPlay();
    };
    // Plays 0.5 s apart stay within the 0.6 s window. The thirteenth is 12 semitones up, and later
    // ones are held there by "max".
    const float table[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12};
    for (size_t i = 0; i < std::size(table); ++i) EXPECT_FLOAT_EQ(play("gain", 0.5f), table[i]) << "play " << i + 1;
    EXPECT_FLOAT_EQ(play("gain", 0.7f), 0) << "a pause";
    EXPECT_FLOAT_EQ(play("gain", 0.2f), 1);
    // The next gain comes only 0.2 s after the last one, well inside the window, so a return to 0
    // must be due to "resets" and not to a pause.
    play("loss", 0.1f);
    EXPECT_FLOAT_EQ(play("gain", 0.1f), 0) << "a loss";

    // Each tap at a pitch of its own within the variation, the same sequence on every run.
    std::vector<float> pitches;
    pitches.reserve(8);
    for (int i = 0; i < 8; ++i) pitches.push_back(play("tap", 0.05f));
    EXPECT_TRUE(std::all_of(pitches.begin(), pitches.end(), [](float s) { return std::abs(s) <= 0.5f; }));
    // Rounded to hundredths, two taps may happen to agree, so more than four different values out
    // of eight are enough.
    EXPECT_GT(std::set<float>(pitches.begin(), pitches.end()).size(), 4u);
    // A second Audio starts the sequence afresh. It plays no gain or loss first and steps no time,
    // so neither may influence the pitches of the taps.
    engine::Audio again(Runtime());
    for (float expected : pitches) {
        again.Mixer().StopAll();
        again.Play("tap");
        // StopAll has freed the voices, so the new play is expected in the first one.
        const auto v = again.Mixer().Voice(0);
        EXPECT_FLOAT_EQ(std::round(12 * std::log2(v.pitch) * 100) / 100, expected);
    }
}

}  // namespace
