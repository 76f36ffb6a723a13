#pragma once
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label in the default font: the string, its size (line height in canvas units), its
// alignment in the rectangle and whether long lines wrap. The layout is cached and redone
// only when the text, its settings or the rectangle's size change.
class Text final : public Graphic {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    int FontSize() const { return fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor a);
    bool Wrap() const { return wrap; }
    void SetWrap(bool on);

    // The laid-out glyphs in local coordinates of the rectangle (pivot at the origin).
    const std::vector<Font::Quad>& Glyphs();

    void Draw(UiDrawList& list, Color drawColor) override;

    ENGINE_FIELDS_EXTEND(Text, Graphic, text, fontSize, alignment, wrap)

private:
    std::string text;   // UTF-8; default empty
    int fontSize = 32;  // canvas units per line
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;

    std::vector<Font::Quad> glyphs_;
    std::string laidOutText_;
    Font::Layout laidOut_;
    bool layoutValid_ = false;
};

}  // namespace engine
