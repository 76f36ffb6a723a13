#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A TrueType font baked once into a glyph atlas (Latin-1 and common punctuation at a fixed
// pixel size; other sizes scale the same glyphs). The atlas is a white sprite whose alpha (its
// one channel) is the glyph coverage, so text is drawn like any tinted image.
class Font {
public:
    // How a piece of text is laid out in a rectangle.
    struct Layout {
        float size = 32.0f;  // line height in local units of the text
        Rect box;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        bool wrap = true;
    };
    // One glyph placed in the box's coordinate space.
    struct Quad {
        Rect rect;
        Vector2 uvMin;  // top-left of the glyph in the atlas (v grows downwards)
        Vector2 uvMax;
    };

    // Throws ContentError naming the file when it is missing or not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file);
    // DejaVu Sans Bold, loaded on first use.
    static const Font& Default();
    // Starts baking the default font on a thread of its own, so the bake overlaps slow work on
    // this one (the window's creation); Default() then waits for it. Errors still come from
    // Default().
    static void PreloadDefault();
    ~Font();

    const SpritePtr& Atlas() const { return atlas_; }
    // Places the glyphs of UTF-8 text (invalid bytes show as the replacement character):
    // '\n' breaks lines; with wrap, lines break at spaces (or inside a word longer than the box)
    // to fit the box's width. Clears `out` first.
    void LayOut(std::string_view utf8, const Layout& layout, std::vector<Quad>& out) const;
    // Width of one line of text at the given size.
    float LineWidth(std::string_view utf8, float size) const;

private:
    struct Glyph;
    struct Data;
    // A code point with its advance (kerning with the previous one included).
    struct Item {
        int glyph;
        char32_t cp;
        float advance;
    };
    // A line as [begin, end) of items.
    struct Line {
        size_t begin, end;
        float width;
    };
    explicit Font(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
    SpritePtr atlas_;
    // Scratch lists of LayOut, kept so that text changing every frame allocates nothing once
    // they have grown (fonts are used on the main thread only).
    mutable std::vector<Item> items_;
    mutable std::vector<Line> lines_;
};

}  // namespace engine
