/*
 * Switches an image between opaque and fading out as levels load. FadeSilent makes it opaque, at
 * Start and when a load starts; OnLevelLoaded starts the fade-out and keeps its handle so the next
 * change can kill it.
 */
#include "ui/SceneFaderUI.h"

#include "engine/tween/UiTweens.h"
#include "game/GameC.h"

namespace Morvel::UI {

void SceneFaderUI::Awake() { fadeImage = GetComponent<engine::Image>(); }

void SceneFaderUI::Start() {
    // Done before the game is looked up, so the image is opaque even when there is none.
    FadeSilent();
    game = GameC::Instance();
    if (!game) return;
    game->OnLevelStartLoading.Subscribe(this, &SceneFaderUI::OnLevelStartLoading);
    game->OnLevelLoaded.Subscribe(this, &SceneFaderUI::OnLevelLoaded);
}

void SceneFaderUI::OnDestroy() {
    if (!game) return;
    game->OnLevelStartLoading.Unsubscribe(this, &SceneFaderUI::OnLevelStartLoading);
    game->OnLevelLoaded.Unsubscribe(this, &SceneFaderUI::OnLevelLoaded);
}

void SceneFaderUI::FadeSilent() {
    // A fade still running would go on lowering the alpha set below.
    fade.Kill();
    fadeImage->SetColor(fadeImage->GetColor().WithAlpha(1.0f));
    if (loadingScreen) loadingScreen->SetActive(true);
}

void SceneFaderUI::OnLevelStartLoading(int) { FadeSilent(); }

void SceneFaderUI::OnLevelLoaded(int) {
    fade.Kill();
    if (loadingScreen) loadingScreen->SetActive(false);
    fade = engine::Tweens::Fade(*fadeImage, 0.0f, fadeTime).SetUpdate(true);
}

bool SceneFaderUI::Covering() const { return fadeImage && fadeImage->GetColor().a > 0.0f; }

}  // namespace Morvel::UI
