#pragma once
#include <string>
#include <vector>

namespace engine {

// How the mixer plays a sound beyond its samples, written beside a synthesised effect:
//   "vary": 0.4, "duck": 0.5, "streak": {"within": 0.6, "step": 1, "max": 12}, "resets": ["coin"]
struct SoundRules {
    float pitchVariation = 0;         // semitones: each play is shifted by a random amount within ±this
    float duck = 0;                   // 0..1: how far the music dips while the sound plays
    float streakWithin = 0;           // seconds: a play this soon after the last one rises a step; 0: no streak
    float streakStep = 1;             // semitones a play of a streak rises above the one before
    float streakMax = 12;             // semitones: a streak rises no higher
    std::vector<std::string> resets;  // sounds whose streak this sound ends

    // The pitch in semitones of the play that follows `previous` plays of an unbroken streak.
    float StreakSemitones(int previous) const {
        const float rise = static_cast<float>(previous) * streakStep;
        return rise < streakMax ? rise : streakMax;
    }
};

}  // namespace engine
