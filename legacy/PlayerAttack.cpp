/*
 * Carries out the punch and its slow motion as separate calls; after FadeOut the game stays slow
 * until ResetTime is called.
 */
#include "legacy/PlayerAttack.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "finale/Boss.h"

void PlayerAttack::Start() {
    if (punchFx) punchFx->Stop();
}

void PlayerAttack::OnePunch() {
    if (boss)
        if (Boss* target = boss->GetComponent<Boss>()) target->Dead();
    if (punchFx) punchFx->Play();
}

void PlayerAttack::FadeOut() {
    engine::Time::SetTimeScale(kSlowMotion);
    if (fadeIn) fadeIn->SetActive(true);
    StartRoutine(FadeInLater());
}

engine::Routine PlayerAttack::FadeInLater() {
    // This wait uses scaled time, so 0.2 s at quarter speed lasts about 0.8 s of real time.
    co_await engine::WaitForSeconds{kFlashDelay};
    FadeIn();
}

void PlayerAttack::FadeIn() {
    if (!fadeIn) return;
    if (auto* animator = fadeIn->GetComponent<engine::Animator>()) animator->SetTrigger("FadeIn");
}

void PlayerAttack::ResetTime() { engine::Time::SetTimeScale(1.0f); }
