#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/MusicTrack.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/SoundClip.h"

namespace engine {

// Plays the sections of music tracks, note by note, synthesising each note as it sounds: one
// main section round and round, a layer section in step with it at a level of its own (a part
// that swells in), and a sting (a short phrase played once over a fade of the rest). Changes
// of the main section wait for its next bar line, the layer joins on the next step in its place
// in the bar, a sting or a stop fades what sounds over kFadeSeconds, and the layer's level
// glides. Nothing is allocated while playing. The mixer renders it on the main thread, between
// frames, so the game's calls never overlap a render.
class MusicPlayer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kSampleRate = SoundClip::kSampleRate;
    static constexpr float kFadeSeconds = 0.25f;  // a sting or a stop fades what sounds over this
    static constexpr float kLayerSeconds = 0.3f;  // the layer's level crosses 0..1 in this at the fastest

    // Plays `section` of `track` (which must outlive its play): at once when no section plays,
    // else from the next bar line of the one that does. Asking for what plays changes nothing.
    void Play(const MusicTrack& track, int section);
    // Plays `section` of the main section's track in step with it from its next step (at the
    // step of its first pattern that matches the place in the bar), at the layer level; -1
    // fades the layer out now.
    void SetLayer(int section);
    // 0..1; the layer's level glides there.
    void SetLayerLevel(float level);
    // Fades out all that sounds and plays `section` of `track` once from now, in the key of
    // the main section that played.
    void Sting(const MusicTrack& track, int section);
    // Fades out all that sounds.
    void Stop();

    // Adds the next mono samples to `mono`.
    void Render(std::span<float> mono);
    // Moves on by `frames` without sound: notes start and end as they would have.
    void Advance(size_t frames);

    // -1 where none.
    int Section() const { return main_.cursor.section; }
    int PendingSection() const { return pending_; }
    int LayerSection() const { return main_.layer.section; }
    int StingSection() const { return sting_.cursor.section; }
    float LayerLevel() const { return layerGain_; }
    int ActiveVoices() const;

private:
    static constexpr size_t kBlock = 256;
    enum LaneId : uint8_t { kMainLane, kLayerLane, kStingLane, kFadingLane };

    // Where a section is: the pattern of its order and the step of that pattern.
    struct Cursor {
        int section = -1;
        int order = 0;
        int step = 0;
    };
    // A section's timeline (the main one carries the layer on the same beat).
    struct Lane {
        const MusicTrack* track = nullptr;
        Cursor cursor;
        Cursor layer;
        int64_t position = 0;  // samples since the section began
        int64_t steps = 0;     // steps begun since then
        int transpose = 0;     // semitones of the section
    };
    struct Voice {
        bool active = false;
        LaneId lane = kMainLane;
        Oscillator oscillator;
        Lowpass filter;
        float filterFactor = 1;
        float hz = 440;
        float dropRatio = 1;    // pitch factor a sample while the drop lasts
        uint32_t dropLeft = 0;  // samples
        const Envelope* envelope = nullptr;
        float held = 0;       // seconds the note is held
        uint32_t t = 0;       // samples since the onset
        uint32_t length = 0;  // samples until silent
        float level = 0;
        float fadeStep = 0;  // level lost a sample while fading out
    };

    void Process(float* out, size_t frames);
    void BeginStep(Lane& lane, LaneId id);
    void Sound(const MusicTrack& track, const Cursor& cursor, int transpose, LaneId lane);
    static void Move(const MusicTrack& track, Cursor& cursor);
    void NoteOn(const MusicInstrument& instrument, float hz, float seconds, LaneId lane);
    void FadeVoices(bool layerOnly);
    size_t UntilNextStep(const Lane& lane) const;

    Lane main_;
    Lane sting_;
    const MusicTrack* pendingTrack_ = nullptr;
    int pending_ = -1;
    int pendingLayer_ = -1;
    bool layerPending_ = false;
    float layerGain_ = 0;
    float layerTarget_ = 0;
    uint32_t noiseSeed_ = 0x9E37;
    std::array<Voice, kVoices> voices_{};
    std::array<float, kBlock> layerGains_{};
};

}  // namespace engine
