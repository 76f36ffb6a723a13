/*
 * Listens to an effect's play event while enabled and plays the cue each time it fires.
 */
#include "ui/FeedbackOnPlay.h"

#include "engine/assets/ContentError.h"

namespace Morvel::UI {

void FeedbackOnPlay::OnValidate() {
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
    if (!particle)
        throw engine::InvalidFieldError("FeedbackOnPlay.particle", "not set, and this object has no ParticleSystem");
}

void FeedbackOnPlay::OnEnable() {
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
    // Remembered apart from particle, so OnDisable unsubscribes from the same effect even if
    // particle has changed since.
    listened = particle;
    if (!listened) return;
    listened->OnPlay().Subscribe(this, &FeedbackOnPlay::OnPlay);
    // Covers an effect started before the subscription, whose event was missed.
    if (listened->IsPlaying()) cue.Play();
}

void FeedbackOnPlay::OnDisable() {
    if (listened) listened->OnPlay().Unsubscribe(this, &FeedbackOnPlay::OnPlay);
    listened.Reset();
}

void FeedbackOnPlay::OnPlay() { cue.Play(); }

}  // namespace Morvel::UI
