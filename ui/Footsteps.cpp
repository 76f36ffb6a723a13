/*
 * Validates the sound name and volume, then plays that sound once for each Footstep call.
 */
#include "ui/Footsteps.h"

#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"

namespace Morvel::UI {

void Footsteps::OnValidate() {
    // An empty name gets no exemption here, unlike in a FeedbackCue.
    if (!engine::Audio::Get().HasSound(sound))
        throw engine::InvalidFieldError("Footsteps.sound", "no sound named '" + sound + "' in sounds/");
    // Negated so that NaN is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f)) throw engine::InvalidFieldError("Footsteps.volume", "is from 0 to 1");
}

void Footsteps::Footstep() { engine::Audio::Get().Play(sound, volume); }

}  // namespace Morvel::UI
