#pragma once
#include <concepts>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace Tweens {

// UI tweens. They take any UI object with the usual accessors, so they work for CanvasGroup,
// Graphic (Image, Text), Image and RectTransform.

// Alpha of a canvas group.
template <class Group>
requires std::derived_from<Group, Object> && requires(Group& g, float a) {
    { g.Alpha() } -> std::convertible_to<float>;
    g.SetAlpha(a);
}
Tween Fade(Group& group, float alpha, float duration) {
    Group* g = &group;
    return To(
        group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
}

// Alpha of a graphic's colour; the colour channels are left as they are.
template <class Graphic>
requires std::derived_from<Graphic, Object> && requires(Graphic& g, Color c) {
    { g.GetColor() } -> std::convertible_to<Color>;
    g.SetColor(c);
}
Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return To(
        graphic, [g] { return g->GetColor().a; }, [g](float a) { g->SetColor(g->GetColor().WithAlpha(a)); }, alpha,
        duration);
}

// Fill amount of an image.
template <class Image>
requires std::derived_from<Image, Object> && requires(Image& i, float f) {
    { i.FillAmount() } -> std::convertible_to<float>;
    i.SetFillAmount(f);
}
Tween Fill(Image& image, float fillAmount, float duration) {
    Image* i = &image;
    return To(
        image, [i] { return i->FillAmount(); }, [i](float f) { i->SetFillAmount(f); }, fillAmount, duration);
}

// Anchored position of a rect transform.
template <class Rect>
requires std::derived_from<Rect, Object> && requires(Rect& r, Vector2 p) {
    { r.AnchoredPosition() } -> std::convertible_to<Vector2>;
    r.SetAnchoredPosition(p);
}
Tween MoveAnchored(Rect& rect, Vector2 anchoredPosition, float duration) {
    Rect* r = &rect;
    return To(
        rect, [r] { return r->AnchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); }, anchoredPosition,
        duration);
}

}  // namespace Tweens
}  // namespace engine
