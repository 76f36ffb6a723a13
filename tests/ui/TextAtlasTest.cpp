// The font atlas: one channel of glyph coverage, cut to the rows the glyphs use.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "engine/ui/Font.h"

namespace {

// Every glyph quad maps onto its own bitmap in the atlas: at the bake size a quad is as many
// pixels as its texture rectangle holds, the rectangle has ink, and the padding rows around it
// are clear (a rectangle scaled or shifted off its bitmap would cut into a neighbour or miss ink).
TEST(TextAtlasTest, EveryGlyphQuadSamplesItsOwnBitmapInTheSingleChannelAtlas) {
    const engine::Font& font = engine::Font::Default();
    const engine::Sprite& atlas = *font.Atlas();
    const int w = atlas.Width(), h = atlas.Height();
    ASSERT_EQ(atlas.Channels(), 1);
    ASSERT_EQ(atlas.Pixels().size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(h & (h - 1), 0) << "height " << h << " is not a power of two";
    EXPECT_LT(h, w) << "the atlas keeps only the rows the glyphs use";

    std::string text;
    for (char c = '!'; c <= '~'; ++c) text += c;
    text += "\xC3\xA9\xC3\x9F\xE2\x82\xAC\xE2\x98\x85";  // é ß € ★
    engine::Font::Layout layout;
    layout.size = 64.0f;  // the bake size: a glyph's quad is its bitmap's size in pixels
    layout.box = {0, 0, 1e6f, 100};
    layout.wrap = false;
    std::vector<engine::Font::Quad> quads;
    font.LayOut(text, layout, quads);
    ASSERT_EQ(quads.size(), 98u);

    auto at = [&](int x, int y) { return atlas.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; };
    for (size_t i = 0; i < quads.size(); ++i) {
        const engine::Font::Quad& q = quads[i];
        const float x0 = q.uvMin.x * static_cast<float>(w), x1 = q.uvMax.x * static_cast<float>(w);
        const float y0 = q.uvMin.y * static_cast<float>(h), y1 = q.uvMax.y * static_cast<float>(h);
        SCOPED_TRACE("glyph " + std::to_string(i));
        EXPECT_FLOAT_EQ(x1 - x0, q.rect.width);
        EXPECT_FLOAT_EQ(y1 - y0, q.rect.height);
        // The padding after a bitmap (right and below) is inside the atlas.
        ASSERT_GE(x0, 0.0f);
        ASSERT_LE(x1, static_cast<float>(w - 1));
        ASSERT_GE(y0, 0.0f);
        ASSERT_LE(y1, static_cast<float>(h - 1));
        const int left = static_cast<int>(x0), right = static_cast<int>(x1);
        const int top = static_cast<int>(y0), bottom = static_cast<int>(y1);
        int ink = 0, padding = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) ink += at(x, y) > 0;
        for (int x = left; x < right; ++x) padding += (top > 0 && at(x, top - 1) > 0) + (at(x, bottom) > 0);
        for (int y = top; y < bottom; ++y) padding += (left > 0 && at(left - 1, y) > 0) + (at(right, y) > 0);
        EXPECT_GT(ink, 0);
        EXPECT_EQ(padding, 0);
    }
}

}  // namespace
