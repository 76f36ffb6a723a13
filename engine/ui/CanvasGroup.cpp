/*
 * Ties a group to its RectTransform and answers whether the groups above an element let it take
 * input. The first group to wake on an object keeps the slot; a later one logs an error and stays
 * unattached.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

void CanvasGroup::OnValidate() { alpha = std::clamp(alpha, 0.0f, 1.0f); }

void CanvasGroup::Awake() {
    rect_ = &EnsureRectTransform(*this);
    if (rect_->group_ && rect_->group_ != this) {
        Log::Error("an object carries one canvas group; this second one has no effect", this);
        return;
    }
    rect_->group_ = this;
}

void CanvasGroup::OnDestroy() {
    if (rect_ && rect_->group_ == this) rect_->group_ = nullptr;
}

bool CanvasGroup::ChainInteractable(const RectTransform& rect) {
    for (const Transform* t = &rect; t; t = t->Parent()) {
        const auto* r = dynamic_cast<const RectTransform*>(t);
        // The walk ends at the first ancestor that is not a RectTransform, so groups beyond it do
        // not count.
        if (!r) break;
        const CanvasGroup* g = r->AttachedGroup();
        if (g && g->IsActiveAndEnabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
