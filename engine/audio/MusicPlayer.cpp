/*
 * Turns sections of music tracks into notes and synthesises them sample by sample. The calls that
 * change the music mostly set lanes and pending requests; Process, shared by Render and Advance,
 * acts on them as it reaches each step. There BeginStep applies pending changes, sounds the step's
 * notes and moves the cursors on. Voices run independently of the lanes once started, so notes
 * ring on after their section has ended or been replaced.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRate = MusicPlayer::kSampleRate;

float Semitones(int n) { return std::pow(2.0f, static_cast<float>(n) / 12.0f); }

}  // namespace

void MusicPlayer::Play(const MusicTrack& track, int section) {
    if (section < 0) return;
    // With nothing playing there is no bar line to wait for. The fresh lane has position 0 and its
    // first step is begun by the next Process.
    if (main_.cursor.section < 0) {
        main_ = {};
        main_.track = &track;
        main_.cursor.section = section;
        main_.transpose = track.sections[static_cast<size_t>(section)].transpose;
        pending_ = -1;
        return;
    }
    // Asking for the section that plays also cancels a waiting change: Play(B) then Play(A) during
    // A leaves A running.
    const bool playing = main_.track == &track && main_.cursor.section == section;
    pendingTrack_ = playing ? nullptr : &track;
    pending_ = playing ? -1 : section;
}

void MusicPlayer::SetLayer(int section) {
    if (section < 0) {
        // Must come before layerGain_ is cleared, because the fade starts from the gain the layer
        // is heard at. The next layer then swells in from 0.
        FadeVoices(true);
        main_.layer = {};
        layerGain_ = 0;
        layerPending_ = false;
        return;
    }
    pendingLayer_ = section;
    layerPending_ = true;
}

void MusicPlayer::SetLayerLevel(float level) { layerTarget_ = std::clamp(level, 0.0f, 1.0f); }

void MusicPlayer::Sting(const MusicTrack& track, int section) {
    // Read before Stop, which resets the main lane. A main section at 2 and a sting at 3 semitones
    // sound the sting 5 up.
    const int key = main_.cursor.section >= 0 ? main_.transpose : 0;
    Stop();
    if (section < 0) return;
    sting_.track = &track;
    sting_.cursor.section = section;
    sting_.transpose = key + track.sections[static_cast<size_t>(section)].transpose;
}

void MusicPlayer::Stop() {
    FadeVoices(false);
    main_ = {};
    sting_ = {};
    pending_ = -1;
    layerPending_ = false;
    layerGain_ = 0;
}

void MusicPlayer::FadeVoices(bool layerOnly) {
    for (Voice& v : voices_) {
        // Voices already fading keep their own rate; taking them again would restart the fade and
        // stretch it out.
        if (!v.active || (layerOnly && v.lane != kLayerLane) || v.lane == kFadingLane) continue;
        // Process applies the layer gain only to kLayerLane, so it is folded into the level as the
        // voice leaves that lane: level 0.8 at gain 0.5 fades from 0.4, without a jump.
        if (v.lane == kLayerLane) v.level *= layerGain_;
        v.lane = kFadingLane;
        v.fadeStep = v.level / (kFadeSeconds * kRate);
    }
}

int MusicPlayer::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void MusicPlayer::Render(std::span<float> mono) { Process(mono.data(), mono.size()); }

void MusicPlayer::Advance(size_t frames) { Process(nullptr, frames); }

size_t MusicPlayer::UntilNextStep(const Lane& lane) const {
    // An idle lane must not shorten the piece Process renders, and kBlock is its upper bound
    // anyway.
    if (lane.cursor.section < 0) return kBlock;
    return static_cast<size_t>(lane.track->StepOnset(lane.steps, kSampleRate) - lane.position);
}

void MusicPlayer::Move(const MusicTrack& track, Cursor& cursor) {
    const MusicTrack::Section& section = track.sections[static_cast<size_t>(cursor.section)];
    if (++cursor.step < track.patterns[static_cast<size_t>(section.order[static_cast<size_t>(cursor.order)])].steps)
        return;
    cursor.step = 0;
    if (++cursor.order < static_cast<int>(section.order.size())) return;
    cursor.order = 0;
    // Set as soon as the last step has been begun; its notes sound on in their voices.
    if (!section.loop) cursor.section = -1;
}

void MusicPlayer::Sound(const MusicTrack& track, const Cursor& cursor, int transpose, LaneId lane) {
    const MusicTrack::Section& section = track.sections[static_cast<size_t>(cursor.section)];
    const MusicTrack::Pattern& pattern =
        track.patterns[static_cast<size_t>(section.order[static_cast<size_t>(cursor.order)])];
    const float shift = Semitones(transpose);
    const float stepSeconds = static_cast<float>(track.SamplesPerStep(kSampleRate)) / kRate;
    const size_t step = static_cast<size_t>(cursor.step);
    // firstNote needs one entry more than the pattern has steps. With {0, 2, 2}, step 0 starts
    // notes 0 and 1 and step 1 starts none.
    for (uint32_t n = pattern.firstNote[step]; n < pattern.firstNote[step + 1]; ++n) {
        const MusicTrack::Note& note = pattern.notes[n];
        NoteOn(track.instruments[static_cast<size_t>(note.instrument)], note.hz * shift,
               stepSeconds * static_cast<float>(note.steps), lane);
    }
}

void MusicPlayer::BeginStep(Lane& lane, LaneId id) {
    // The bar is counted from the start of the current pattern. The section change comes before
    // the layer request, so the layer is looked up in the new track.
    if (id == kMainLane && lane.cursor.step % lane.track->StepsPerBar() == 0) {
        if (pending_ >= 0) {
            const MusicTrack* track = pendingTrack_;
            const int section = pending_;
            // A layer is an index into its track's sections, so it survives only a change within
            // the same track.
            const Cursor layer = lane.track == track ? lane.layer : Cursor{};
            lane = {};
            lane.track = track;
            lane.cursor.section = section;
            lane.layer = layer;
            lane.transpose = track->sections[static_cast<size_t>(section)].transpose;
            pending_ = -1;
        }
    }
    if (id == kMainLane && layerPending_) {
        // At the place in its first pattern that matches the main section's place in the bar.
        const MusicTrack::Section& layer = lane.track->sections[static_cast<size_t>(pendingLayer_)];
        const int steps = lane.track->patterns[static_cast<size_t>(layer.order[0])].steps;
        // For example, step 28 with 16 steps to the bar is place 12, which in an 8-step pattern is
        // step 4.
        lane.layer = {pendingLayer_, 0, lane.cursor.step % lane.track->StepsPerBar() % steps};
        layerPending_ = false;
    }
    const MusicTrack& track = *lane.track;
    Sound(track, lane.cursor, lane.transpose, id);
    if (lane.layer.section >= 0) {
        Sound(track, lane.layer, lane.transpose + track.sections[static_cast<size_t>(lane.layer.section)].transpose,
              kLayerLane);
        Move(track, lane.layer);
    }
    Move(track, lane.cursor);
    ++lane.steps;
}

void MusicPlayer::NoteOn(const MusicInstrument& instrument, float hz, float seconds, LaneId lane) {
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot)  // the note that has sounded longest gives way
        slot = &*std::max_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.t < b.t; });
    Voice& v = *slot;
    v = {};
    v.active = true;
    v.lane = lane;
    // The seed moves on with each note, so noise notes do not all start from the same seed.
    v.oscillator = Oscillator(instrument.wave, noiseSeed_ += 0x6D2B);
    v.filterFactor = Lowpass::Factor(instrument.lowpassHz, kRate);
    v.hz = hz;
    const float dropSeconds = instrument.envelope.attack + instrument.envelope.decay;
    if (instrument.drop > 0 && dropSeconds > 0) {
        v.dropLeft = static_cast<uint32_t>(dropSeconds * kRate);
        // The ratio is applied once a sample: a drop of 12 multiplies up to one half over dropLeft
        // samples.
        v.dropRatio = std::pow(2.0f, -instrument.drop / 12.0f / static_cast<float>(v.dropLeft));
    }
    // Points into the track's instrument, so the track must live until its last note has faded,
    // even after Stop.
    v.envelope = &instrument.envelope;
    v.held = seconds;
    v.length = static_cast<uint32_t>(instrument.envelope.Length(seconds) * kRate) + 1;
    v.level = instrument.volume;
}

void MusicPlayer::Process(float* out, size_t frames) {
    size_t done = 0;
    while (done < frames) {
        while (main_.cursor.section >= 0 && UntilNextStep(main_) == 0) BeginStep(main_, kMainLane);
        while (sting_.cursor.section >= 0 && UntilNextStep(sting_) == 0) BeginStep(sting_, kStingLane);
        // A piece ends where the next step is due, so notes start on their exact sample. With 600
        // frames and one step due in 100, the pieces are 100, 256 and 244. The loops above leave
        // no step due now, so n is above 0.
        const size_t n = std::min({frames - done, kBlock, UntilNextStep(main_), UntilNextStep(sting_)});

        const float glide = 1.0f / (kLayerSeconds * kRate);
        for (size_t i = 0; i < n; ++i) {
            // Worked out once per piece, also in silence, so all layer voices share the same glide
            // and it keeps time while muted.
            layerGain_ += std::clamp(layerTarget_ - layerGain_, -glide, glide);
            layerGains_[i] = layerGain_;
        }
        for (Voice& v : voices_) {
            if (!v.active) continue;
            // Without output, the time, fade and drop counters move on in one go and the voice
            // ends on the same test as below.
            if (!out) {
                v.t += static_cast<uint32_t>(n);
                v.level -= v.fadeStep * static_cast<float>(n);
                v.dropLeft -= std::min(v.dropLeft, static_cast<uint32_t>(n));
                if (v.t >= v.length || v.level <= 0) v.active = false;
                continue;
            }
            float* o = out + done;
            for (size_t i = 0; i < n; ++i) {
                float s = v.oscillator.Next(v.hz, kRate);
                if (v.dropLeft > 0) {
                    v.hz *= v.dropRatio;
                    --v.dropLeft;
                }
                if (v.filterFactor < 1) s = v.filter.Next(s, v.filterFactor);
                float gain = v.level * v.envelope->At(static_cast<float>(v.t) / kRate, v.held);
                if (v.lane == kLayerLane) gain *= layerGains_[i];
                // Adds to what is there, so the caller clears the buffer first.
                o[i] += s * gain;
                ++v.t;
                v.level -= v.fadeStep;
                if (v.t >= v.length || v.level <= 0) {
                    v.active = false;
                    break;
                }
            }
        }
        // A lane whose section ended in BeginStep stays where it is.
        if (main_.cursor.section >= 0) main_.position += static_cast<int64_t>(n);
        if (sting_.cursor.section >= 0) sting_.position += static_cast<int64_t>(n);
        done += n;
    }
}

}  // namespace engine
