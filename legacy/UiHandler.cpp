/*
 * Keeps one HUD registered and routes static calls to it. Awake claims the registration, Start
 * applies the enable flags to the panels and hooks up the retry button, and OnDestroy unhooks the
 * button and clears the registration. The static operations find the HUD through Registered, then
 * change a text, a fill or a panel if its reference is set. Pick-up feedback runs in steps:
 * SpawnFeedback copies a template to a screen point, PanelTarget works out the landing point for a
 * named panel, and Launch starts the flight and the routine that destroys the image.
 */
#include "legacy/UiHandler.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kStartPanelSeconds = 3.0f;
constexpr float kFeedbackFlightSeconds = 0.5f;

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Null both for a missing object and for one whose transform is not a RectTransform, so callers
// need a single check.
const engine::RectTransform* RectOf(const engine::SceneObject* object) {
    return object ? dynamic_cast<const engine::RectTransform*>(&object->GetTransform()) : nullptr;
}

// Operations already reported as having no HUD since one last registered, so that a call made
// every frame (the progress bar's) warns once instead of flooding the log.
std::vector<std::string_view>& OperationsWarnedWithoutHud() {
    // The views do not own their text, so the operation names passed to Registered must live as
    // long as the program; string literals do.
    static std::vector<std::string_view> warned;
    return warned;
}
}  // namespace

// Returns the HUD or null, and logs the first failed call of each operation name. Callers must
// still test the result.
UiHandler* UiHandler::Registered(const char* operation) {
    if (UiHandler* hud = Instance.Get()) return hud;
    std::vector<std::string_view>& warned = OperationsWarnedWithoutHud();
    if (std::find(warned.begin(), warned.end(), operation) == warned.end()) {
        warned.emplace_back(operation);
        engine::Log::Warning(std::string("UiHandler.") + operation + ": no UiHandler is registered; nothing is shown");
    }
    return nullptr;
}

void UiHandler::Awake() {
    if (Instance) return;
    Instance = this;
    // A new registration starts the warnings afresh: if this HUD goes away later, each operation
    // may warn once more.
    OperationsWarnedWithoutHud().clear();
}

void UiHandler::Start() {
    SetActive(panelCoins, enableCoins);
    // Follows the registered HUD's coin flag rather than this one's, so a second HUD shows its
    // level-complete coins only if the first has coins enabled.
    SetActive(panelCoinsLevelCompleted, Instance ? Instance->enableCoins : enableCoins);
    if (textOther) SetActive(&textOther->Owner(), enableTextOther);
    SetActive(panelProgressBar, enableProgressBar);
    SetActive(panelTextLevel, enableTextLevel);
    if (buttonRetry) buttonRetry->OnClick().Subscribe(this, &UiHandler::OnClickRetry);
    // With the flag off the start panel is not touched and keeps the active state it already has.
    if (enableStartPanel) StartRoutine(ShowStartPanel());
}

void UiHandler::OnDestroy() {
    if (buttonRetry) buttonRetry->OnClick().Unsubscribe(this, &UiHandler::OnClickRetry);
    Instance.Reset();
}

engine::Routine UiHandler::ShowStartPanel() {
    SetActive(panelStart, true);
    co_await engine::WaitForSeconds{kStartPanelSeconds};
    SetActive(panelStart, false);
}

// The older game ran alone, so retry replaced everything with a fresh copy of its scene. That is
// done only while the HUD's scene is the active one and no other scene is loaded beside it: a
// HUD placed beside the current game must not unload the game's main scene.
void UiHandler::OnClickRetry() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    engine::Scene* active = scenes.ActiveScene();
    if (active && active == &Owner().GetScene() && scenes.SceneCount() == 1) {
        // A scene with a negative build index cannot be loaded by number, so its path is used
        // instead.
        if (active->BuildIndex() >= 0)
            scenes.LoadSceneAsync(active->BuildIndex(), engine::LoadSceneMode::Single);
        else
            scenes.LoadSceneAsync(active->Path(), engine::LoadSceneMode::Single);
    } else {
        engine::Log::Warning("UiHandler.OnClickRetry: the HUD's scene is not running on its own; nothing is reloaded",
                             this);
    }
    // Reached on both branches, so a game slowed or paused through the time scale runs at normal
    // speed again even when nothing is reloaded.
    engine::Time::SetTimeScale(1.0f);
}

void UiHandler::CoinsSetValue(std::string_view value) {
    if (UiHandler* hud = Registered("CoinsSetValue"); hud && hud->textCoins)
        hud->textCoins->SetText(std::string(value));
}

void UiHandler::OtherTextSetValue(std::string_view value) {
    if (UiHandler* hud = Registered("OtherTextSetValue"); hud && hud->textOther)
        hud->textOther->SetText(std::string(value));
}

void UiHandler::ProgressBarSetValue(float value, bool invert) {
    UiHandler* hud = Registered("ProgressBarSetValue");
    // An inverted value of 0.3 fills 0.7 of the bar. The value is not clamped here, so callers
    // should pass 0 to 1.
    if (hud && hud->progressBarFG) hud->progressBarFG->SetFillAmount(invert ? 1.0f - value : value);
}

void UiHandler::ShowLevelComplete() {
    UiHandler* hud = Registered("ShowLevelComplete");
    if (!hud) return;
    // Copies the text shown by the coin counter, not a number: "12" becomes "+12". Without a
    // counter only "+" is shown.
    if (hud->textCoinsLevelCompleted)
        hud->textCoinsLevelCompleted->SetText("+" + (hud->textCoins ? hud->textCoins->GetText() : std::string()));
    SetActive(hud->panelLevelCompleted, true);
}

void UiHandler::ShowLevelGameOver() {
    if (UiHandler* hud = Registered("ShowLevelGameOver")) SetActive(hud->panelLevelGameOver, true);
}

engine::Tween UiHandler::ShowPickUpFeedback(engine::Vector3 worldSpaceOrigin, engine::Vector3 targetAnchoredPosition) {
    UiHandler* hud = Registered("ShowPickUpFeedback");
    if (!hud || !hud->pickUpFeedbackImageTemplate) return {};
    return ShowPickUpFeedback(worldSpaceOrigin, targetAnchoredPosition, *hud->pickUpFeedbackImageTemplate);
}

// Needs no template on the HUD itself, unlike the other two overloads. Only x and y of the target
// are used.
engine::Tween UiHandler::ShowPickUpFeedback(engine::Vector3 worldSpaceOrigin, engine::Vector3 targetAnchoredPosition,
                                            const engine::SceneObject& feedbackTemplate) {
    UiHandler* hud = Registered("ShowPickUpFeedback");
    engine::RectTransform* image = hud ? hud->SpawnFeedback(worldSpaceOrigin, feedbackTemplate) : nullptr;
    if (!image) return {};
    return hud->Launch(*image, {targetAnchoredPosition.x, targetAnchoredPosition.y});
}

engine::Tween UiHandler::ShowPickUpFeedback(engine::Vector3 worldSpaceOrigin, std::string_view targetPanel) {
    UiHandler* hud = Registered("ShowPickUpFeedback");
    if (!hud || !hud->pickUpFeedbackImageTemplate) return {};
    engine::RectTransform* image = hud->SpawnFeedback(worldSpaceOrigin, *hud->pickUpFeedbackImageTemplate);
    if (!image) return {};
    return hud->Launch(*image, hud->PanelTarget(targetPanel, *image));
}

engine::RectTransform* UiHandler::SpawnFeedback(engine::Vector3 worldSpaceOrigin,
                                                const engine::SceneObject& feedbackTemplate) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("UiHandler.ShowPickUpFeedback: no main camera to place the image with", this);
        return nullptr;
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldSpaceOrigin);
    // The copy becomes a child of the HUD, so its anchored position, which Launch animates, is
    // measured within the HUD.
    engine::SceneObject* copy = engine::Instantiate(feedbackTemplate, &GetTransform());
    auto* rect = copy ? dynamic_cast<engine::RectTransform*>(&copy->GetTransform()) : nullptr;
    if (!rect) {
        engine::Log::Warning("UiHandler.ShowPickUpFeedback: the feedback template has no rect transform", this);
        // The copy already exists at this point and would stay on the HUD if it were not destroyed
        // before giving up.
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    // Under the HUD's canvas world positions are screen pixels.
    rect->SetPosition({screen.x, screen.y, 0.0f});
    return rect;
}

// Works out where the image's centre should land, taking both pivots as centred. The result is in
// the panel's anchored coordinates but is applied to the image, so the two need matching anchors
// and parent space to meet.
engine::Vector2 UiHandler::PanelTarget(std::string_view targetPanel, const engine::RectTransform& image) const {
    const engine::Vector2 size = image.SizeDelta();
    if (targetPanel == "coin") {
        if (const engine::RectTransform* p = RectOf(panelCoins)) {
            const engine::Vector2 at = p->AnchoredPosition(), panel = p->SizeDelta();
            // For a 200 x 60 panel at (100, -50) and a 40 x 40 image this gives (-20, -60): the
            // image's right edge touches the panel's left edge, and their bottom edges line up.
            return {at.x - panel.x / 2 - size.x / 2, at.y - panel.y / 2 + size.y / 2};
        }
    } else if (targetPanel == "other") {
        if (const engine::RectTransform* p = RectOf(textOther ? &textOther->Owner() : nullptr)) {
            const engine::Vector2 at = p->AnchoredPosition(), panel = p->SizeDelta();
            // The same sizes and position give (180, -40), with the image's top and right edges on
            // those of the text.
            return {at.x + panel.x / 2 - size.x / 2, at.y + panel.y / 2 - size.y / 2};
        }
    }
    // Also reached when the name is known but its panel is unset or has no rect transform.
    return {0.0f, 0.0f};
}

engine::Tween UiHandler::Launch(engine::RectTransform& image, engine::Vector2 target) {
    engine::Tween flight =
        engine::Tweens::MoveAnchored(image, target, kFeedbackFlightSeconds).SetEase(engine::Ease::Linear);
    // The routine holds a Ref instead of the plain reference, because the image may be destroyed
    // before the flight ends.
    StartRoutine(DestroyWhenLanded(flight, engine::Ref<engine::SceneObject>(&image.Owner())));
    return flight;
}

engine::Routine UiHandler::DestroyWhenLanded(engine::Tween flight, engine::Ref<engine::SceneObject> image) {
    co_await flight;
    // Null when something else destroyed the image during the flight, and then there is nothing
    // left to remove.
    if (engine::SceneObject* landed = image.Get()) engine::Destroy(landed);
}
