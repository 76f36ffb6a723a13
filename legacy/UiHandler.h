#pragma once
#include <string>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}  // namespace engine

// The older game's heads-up display: coin count, a free text line, a progress bar that can fill
// backwards, a start panel shown for three seconds, the level-complete and game-over panels, a
// retry button that restarts the whole scene, and pick-up feedback, a small image flying from a
// point of the world to a HUD panel. One HUD is registered at a time and the static operations
// act on it; without one they log a warning and do nothing.
class UiHandler : public engine::Component {
public:
    // The registered HUD: the first one created; cleared when any HUD is destroyed.
    static inline engine::Ref<UiHandler> Instance;

    bool enableCoins = true;
    bool enableProgressBar = true;
    bool enableTextLevel = true;
    bool enableTextOther = true;
    bool enableStartPanel = true;              // show the start panel for 3 seconds at start
    engine::Ref<engine::Image> progressBarFG;  // a filled image
    engine::Ref<engine::Text> textCoins;
    engine::Ref<engine::Text> textCoinsLevelCompleted;
    engine::Ref<engine::Text> textOther;  // free text; also a target of pick-up feedback
    engine::Ref<engine::Button> buttonRetry;
    engine::Ref<engine::SceneObject> panelLevelCompleted;
    engine::Ref<engine::SceneObject> panelStart;
    engine::Ref<engine::SceneObject> panelLevelGameOver;
    engine::Ref<engine::SceneObject> panelCoins;  // also a target of pick-up feedback
    engine::Ref<engine::SceneObject> panelCoinsLevelCompleted;
    engine::Ref<engine::SceneObject> panelProgressBar;
    engine::Ref<engine::SceneObject> panelTextLevel;
    engine::Ref<engine::SceneObject> pickUpFeedbackImageTemplate;  // the flying image, with a rect transform

    ENGINE_FIELDS(UiHandler, enableCoins, enableProgressBar, enableTextLevel, enableTextOther, enableStartPanel,
                  progressBarFG, textCoins, textCoinsLevelCompleted, textOther, buttonRetry, panelLevelCompleted,
                  panelStart, panelLevelGameOver, panelCoins, panelCoinsLevelCompleted, panelProgressBar,
                  panelTextLevel, pickUpFeedbackImageTemplate)
    ENGINE_METHODS(UiHandler, ShowLevelComplete, ShowLevelGameOver, OnClickRetry)

    static void CoinsSetValue(std::string_view value);
    static void OtherTextSetValue(std::string_view value);
    // Fill of the bar: 1 - value when inverted, else value.
    static void ProgressBarSetValue(float value, bool invert);
    // "+" and the coin count on the level-complete panel, which is shown.
    static void ShowLevelComplete();
    static void ShowLevelGameOver();
    // An image flies in 0.5 s from the screen point of `worldSpaceOrigin` to the anchored
    // position (x, y) of `targetAnchoredPosition` and is then destroyed; returns the flight.
    static engine::Tween ShowPickUpFeedback(engine::Vector3 worldSpaceOrigin, engine::Vector3 targetAnchoredPosition);
    static engine::Tween ShowPickUpFeedback(engine::Vector3 worldSpaceOrigin, engine::Vector3 targetAnchoredPosition,
                                            const engine::SceneObject& feedbackTemplate);
    // As above, flying to the corner of the named panel: "coin" (outside the coin panel's bottom
    // left) or "other" (inside the free text's top right); any other name flies to (0, 0).
    static engine::Tween ShowPickUpFeedback(engine::Vector3 worldSpaceOrigin, std::string_view targetPanel);

    // Restarts the scene carrying this HUD, then sets the time scale back to 1.
    void OnClickRetry();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static UiHandler* Registered(const char* operation);
    // A copy of the template under this HUD, placed at the screen point of a world point.
    engine::RectTransform* SpawnFeedback(engine::Vector3 worldSpaceOrigin, const engine::SceneObject& feedbackTemplate);
    engine::Vector2 PanelTarget(std::string_view targetPanel, const engine::RectTransform& image) const;
    engine::Tween Launch(engine::RectTransform& image, engine::Vector2 target);
    engine::Routine ShowStartPanel();
    engine::Routine DestroyWhenLanded(engine::Tween flight, engine::Ref<engine::SceneObject> image);
};
