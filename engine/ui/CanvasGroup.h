#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Settings shared by a UI subtree: alpha multiplies into every graphic below (and with the
// alpha of groups further up); interactable false makes the buttons and fields below ignore the
// pointer (buttons show their disabled look); blocksRaycasts false lets the pointer pass
// through the subtree to whatever lies beneath.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return alpha; }
    // Clamped to 0..1.
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    // Whether every enabled group on the parent chain of `rect` (itself included) is interactable.
    static bool ChainInteractable(const RectTransform& rect);

    void Awake() override;
    void OnDestroy() override;
    void OnValidate() override;

    ENGINE_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts)

private:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    RectTransform* rect_ = nullptr;
};

}  // namespace engine
