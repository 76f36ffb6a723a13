#pragma once
#include <algorithm>

namespace engine {

// An attack/decay/sustain/release envelope of a note held for a while: it rises linearly to 1,
// falls linearly to the sustain level, stays there while the note is held, then fades to
// silence along a squared curve once the note is let go.
struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0;        // seconds from full level to the sustain level
    float sustain = 1;      // level held after the decay, 0..1
    float release = 0.05f;  // seconds from the level at the let-go to silence

    // The level while held, `t` seconds after the onset.
    float Held(float t) const {
        if (t < attack) return t / attack;
        t -= attack;
        if (t < decay) return 1 - (1 - sustain) * t / decay;
        return sustain;
    }
    // The level `t` seconds after the onset of a note let go after `held` seconds.
    float At(float t, float held) const {
        if (t < held) return Held(t);
        const float u = release > 0 ? (t - held) / release : 1;
        if (u >= 1) return 0;
        return Held(held) * (1 - u) * (1 - u);
    }
    // Seconds from the onset until the note of `held` seconds has fallen silent.
    float Length(float held) const { return held + release; }
};

}  // namespace engine
