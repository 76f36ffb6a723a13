/*
 * Claims the graphic slot of the object's RectTransform for the first graphic to awake; later ones
 * leave it alone, and only its holder clears it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    rect_ = &EnsureRectTransform(*this);
    if (rect_->graphic_ && rect_->graphic_ != this) {
        Log::Error("an object carries one graphic; this second one is not drawn", this);
        return;
    }
    rect_->graphic_ = this;
}

void Graphic::OnDestroy() {
    if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

}  // namespace engine
