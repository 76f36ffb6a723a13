/*
 * Sizes a canvas to the screen and links it to its RectTransform. Awake must run before
 * UpdateLayout, which uses rect_ unchecked. Enabling and disabling add and remove the canvas in
 * the EventSystem, and OnDestroy drops the link only if it still points here.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending logarithms makes the mean geometric. With reference 720x1280, screen 1440x640 and
    // match 0.5, the logs are 1 and -1, the blend is 0 and the factor is 1.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        const auto* r = dynamic_cast<const RectTransform*>(t);
        if (r && r->AttachedCanvas()) return false;
    }
    return true;
}

void Canvas::UpdateLayout(Vector2 screen) {
    if (IsRoot() && !IsWorldSpace()) {
        scaleFactor_ = ScaleFactorFor(screen);
        RectTransform& r = *rect_;
        r.anchorMin = r.anchorMax = Vector2::Zero();
        r.pivot = {0.5f, 0.5f};
        // Size times scale gives back the screen: 1440 pixels at factor 2 make 720 units.
        r.sizeDelta = screen / scaleFactor_;
        if (!(r.LocalRotation() == Quaternion::Identity())) r.SetLocalRotation(Quaternion::Identity());
        if (r.LocalScale() != Vector3(scaleFactor_, scaleFactor_, 1)) r.SetLocalScale({scaleFactor_, scaleFactor_, 1});
        Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
        if (r.Position() != centre) r.SetPosition(centre);
    }
    rect_->LayoutTree();
}

void Canvas::Awake() {
    rect_ = &EnsureRectTransform(*this);
    rect_->canvas_ = this;
}

void Canvas::OnEnable() {
    if (EventSystem* events = EventSystem::Current()) events->Register(*this);
}

void Canvas::OnDisable() {
    if (EventSystem* events = EventSystem::Current()) events->Unregister(*this);
}

void Canvas::OnDestroy() {
    if (rect_ && rect_->canvas_ == this) rect_->canvas_ = nullptr;
}

}  // namespace engine
