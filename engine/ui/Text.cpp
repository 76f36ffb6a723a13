/*
 * Lays out a string into glyph quads in local space, then transforms them into the draw list. The
 * setters mark nothing as stale: Glyphs compares the current inputs with those of the last layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

void Text::SetText(std::string value) { text = std::move(value); }
void Text::SetFontSize(int size) { fontSize = size; }
void Text::SetAlignment(TextAnchor a) { alignment = a; }
void Text::SetWrap(bool on) { wrap = on; }

const std::vector<Font::Quad>& Text::Glyphs() {
    // The box holds the pivot offset as well as the size, so moving the pivot also causes a new
    // layout.
    Font::Layout layout{static_cast<float>(fontSize), GetRectTransform().LocalRect(), alignment, wrap};
    const Rect& a = layout.box;
    const Rect& b = laidOut_.box;
    bool same = layoutValid_ && laidOutText_ == text && layout.size == laidOut_.size &&
                layout.anchor == laidOut_.anchor && layout.wrap == laidOut_.wrap && a.x == b.x && a.y == b.y &&
                a.width == b.width && a.height == b.height;
    if (!same) {
        Font::Default().LayOut(text, layout, glyphs_);
        laidOutText_ = text;
        laidOut_ = layout;
        layoutValid_ = true;
    }
    return glyphs_;
}

void Text::Draw(UiDrawList& list, Color drawColor) {
    const auto& glyphs = Glyphs();
    if (glyphs.empty()) return;
    const Matrix4x4& m = GetRectTransform().LocalToWorldMatrix();
    uint32_t base = list.Begin(Font::Default().Atlas().get());
    for (const Font::Quad& q : glyphs) {
        Vector3 p0 = m.MultiplyPoint3x4({q.rect.XMin(), q.rect.YMin(), 0});
        Vector3 p1 = m.MultiplyPoint3x4({q.rect.XMin(), q.rect.YMax(), 0});
        Vector3 p2 = m.MultiplyPoint3x4({q.rect.XMax(), q.rect.YMax(), 0});
        Vector3 p3 = m.MultiplyPoint3x4({q.rect.XMax(), q.rect.YMin(), 0});
        // v grows downwards from the top row of the atlas while y grows upwards, so the bottom
        // corners take uvMax.y.
        list.Vertex(p0, {q.uvMin.x, q.uvMax.y}, drawColor);
        list.Vertex(p1, {q.uvMin.x, q.uvMin.y}, drawColor);
        list.Vertex(p2, {q.uvMax.x, q.uvMin.y}, drawColor);
        list.Vertex(p3, {q.uvMax.x, q.uvMax.y}, drawColor);
        list.Triangle(base, 0, 1, 2);
        list.Triangle(base, 0, 2, 3);
        // Four vertices were added, so the next quad's corner numbers 0 to 3 start there.
        base += 4;
    }
}

}  // namespace engine
