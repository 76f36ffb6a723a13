#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Polygon corners in local units with their texture coordinates.
struct Corner {
    Vector2 position;
    Vector2 uv;
};

// The rectangle `r` is drawn with uv (0, 1) at its lower-left and (1, 0) at its upper-right
// (sprite rows run from the top).
Vector2 UvAt(const Rect& r, Vector2 p) { return {(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height}; }

// Where a ray from `origin` (inside or on the edge of r) in direction `dir` leaves r.
Vector2 ExitPoint(const Rect& r, Vector2 origin, Vector2 dir) {
    float t = 1e30f;
    if (dir.x > 1e-6f) t = std::min(t, (r.XMax() - origin.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (r.XMin() - origin.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (r.YMax() - origin.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (r.YMin() - origin.y) / dir.y);
    return origin + dir * std::max(t, 0.0f);
}

// The part of r swept by a ray turning about `centre` from angle `start` by `sweep` radians
// (positive: counter-clockwise), as a fan of corners starting at the centre.
int RadialFan(const Rect& r, Vector2 centre, float start, float sweep, std::array<Corner, 8>& out) {
    auto at = [&](float angle) { return ExitPoint(r, centre, {std::cos(angle), std::sin(angle)}); };
    int n = 0;
    out[static_cast<size_t>(n++)].position = centre;
    out[static_cast<size_t>(n++)].position = at(start);
    // The rectangle's corners strictly inside the sweep, in sweep order.
    std::array<std::pair<float, Vector2>, 4> inside{};
    int count = 0;
    for (Vector2 c : {r.Min(), Vector2{r.XMax(), r.YMin()}, r.Max(), Vector2{r.XMin(), r.YMax()}}) {
        Vector2 d = c - centre;
        if (d.SqrMagnitude() < 1e-8f) continue;
        float rel = std::atan2(d.y, d.x) - start;
        if (sweep < 0) rel = -rel;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        if (rel > 1e-5f && rel < std::abs(sweep) - 1e-5f) inside[static_cast<size_t>(count++)] = {rel, c};
    }
    // At most four corners: an insertion sort (std::sort's unrolled prefix trips g++'s bounds check).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && inside[static_cast<size_t>(j)].first < inside[static_cast<size_t>(j - 1)].first; --j)
            std::swap(inside[static_cast<size_t>(j)], inside[static_cast<size_t>(j - 1)]);
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(n++)].position = inside[static_cast<size_t>(i)].second;
    out[static_cast<size_t>(n++)].position = at(start + sweep);
    return n;
}
// The four lines along one axis of a nine-slice drawn from `start`, `size` units long, with its
// two borders scaled by k.
std::array<float, 4> SliceLines(float start, float size, float low, float high, float k) {
    return {start, start + low * k, start + size - high * k, start + size};
}

// The one factor (at most 1) that fits both pairs of opposite borders into the rectangle, so the
// corners keep their shape.
float BorderScale(const Rect& r, Vector4 border) {
    float k = 1.0f;
    if (border.x + border.z > r.width) k = std::min(k, r.width / (border.x + border.z));
    if (border.y + border.w > r.height) k = std::min(k, r.height / (border.y + border.w));
    return k;
}
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::OnValidate() { fillAmount = std::clamp(fillAmount, 0.0f, 1.0f); }

void Image::Draw(UiDrawList& list, Color drawColor) {
    Rect r = GetRectTransform().LocalRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (imageType == ImageType::Sliced && sprite && sprite->Width() > 0 && sprite->Height() > 0) {
        DrawSliced(list, drawColor, r);
        return;
    }
    const Sprite* texture = sprite ? sprite.get() : Sprite::White().get();
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0) {
        float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        Vector2 c = r.Center();
        if (r.width / r.height > aspect)
            r.width = r.height * aspect;
        else
            r.height = r.width / aspect;
        r.x = c.x - r.width * 0.5f;
        r.y = c.y - r.height * 0.5f;
    }
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    const bool filled = imageType == ImageType::Filled;
    if (filled && fill <= 0.0f) return;

    std::array<Corner, 8> poly;
    int n = 0;
    if (!filled || fill >= 1.0f || fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        if (filled && fillMethod == FillMethod::Horizontal) {
            part.width = r.width * fill;
            if (fillOrigin == 1) part.x = r.XMax() - part.width;
        } else if (filled && fillMethod == FillMethod::Vertical) {
            part.height = r.height * fill;
            if (fillOrigin == 1) part.y = r.YMax() - part.height;
        }
        for (Vector2 p : {part.Min(), Vector2{part.XMin(), part.YMax()}, part.Max(), Vector2{part.XMax(), part.YMin()}})
            poly[static_cast<size_t>(n++)] = {p, UvAt(r, p)};
    } else {
        const engine::Rect unit{0, 0, 1, 1};
        const int origin = ((fillOrigin % 4) + 4) % 4;
        const float direction = fillClockwise ? -1.0f : 1.0f;
        Vector2 centre;
        float start;  // the angle of the ray where filling starts
        float range;  // the full sweep
        if (fillMethod == FillMethod::Radial360) {
            centre = unit.Center();
            static constexpr float kStarts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
            start = kStarts[origin];
            range = 2 * kPi;
        } else if (fillMethod == FillMethod::Radial180) {
            // About the middle of the bottom, left, top or right edge, across the rectangle.
            static constexpr Vector2 kCentres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kEdgeAngles[4] = {kPi / 2, 0, -kPi / 2, kPi};  // the inward normal
            centre = kCentres[origin];
            start = kEdgeAngles[origin] - direction * kPi / 2;
            range = kPi;
        } else {
            // About the bottom-left, top-left, top-right or bottom-right corner.
            static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kDiagonals[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
            centre = kCorners[origin];
            start = kDiagonals[origin] - direction * kPi / 4;
            range = kPi / 2;
        }
        n = RadialFan(unit, centre, start, direction * range * fill, poly);
        for (int i = 0; i < n; ++i) {
            Corner& c = poly[static_cast<size_t>(i)];
            c.uv = {c.position.x, 1.0f - c.position.y};
            c.position = r.Min() + Vector2::Scale(r.Size(), c.position);
        }
    }

    uint32_t base = list.Begin(texture);
    const Matrix4x4& m = GetRectTransform().LocalToWorldMatrix();
    for (int i = 0; i < n; ++i) {
        Vector3 w =
            m.MultiplyPoint3x4({poly[static_cast<size_t>(i)].position.x, poly[static_cast<size_t>(i)].position.y, 0});
        list.Vertex(w, poly[static_cast<size_t>(i)].uv, drawColor);
    }
    for (int i = 1; i + 1 < n; ++i) list.Triangle(base, 0, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1));
}

void Image::DrawSliced(UiDrawList& list, Color drawColor, const Rect& r) {
    const float w = static_cast<float>(sprite->Width()), h = static_cast<float>(sprite->Height());
    const Vector4 b{std::max(border.x, 0.0f), std::max(border.y, 0.0f), std::max(border.z, 0.0f),
                    std::max(border.w, 0.0f)};
    const float k = BorderScale(r, b);
    const std::array<float, 4> xs = SliceLines(r.x, r.width, b.x, b.z, k);
    const std::array<float, 4> ys = SliceLines(r.y, r.height, b.y, b.w, k);
    // Texture lines: v runs from the top row of the sprite, so the bottom border is at 1.
    const std::array<float, 4> us{0, std::clamp(b.x / w, 0.0f, 1.0f), std::clamp(1 - b.z / w, 0.0f, 1.0f), 1};
    const std::array<float, 4> vs{1, std::clamp(1 - b.y / h, 0.0f, 1.0f), std::clamp(b.w / h, 0.0f, 1.0f), 0};
    const Matrix4x4& m = GetRectTransform().LocalToWorldMatrix();
    uint32_t base = list.Begin(sprite.get());
    for (size_t j = 0; j < 4; ++j)
        for (size_t i = 0; i < 4; ++i) {
            const Vector3 p = m.MultiplyPoint3x4({xs[i], ys[j], 0});
            list.Vertex(p, {us[i], vs[j]}, drawColor);
        }
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // a border of zero width
            const uint32_t a = j * 4 + i;
            list.Triangle(base, a, a + 4, a + 5);
            list.Triangle(base, a, a + 5, a + 1);
        }
}

}  // namespace engine
