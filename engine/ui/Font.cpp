/*
 * Bakes a fixed set of glyphs from a TrueType file into one alpha atlas, then turns UTF-8 text
 * into textured quads that sample it. Load reads the file, packs the glyphs at one bake size and
 * trims the atlas; LayOut and LineWidth only rescale those baked metrics by size over bake size.
 * Glyph lookups are by position in a sorted code point list that runs parallel to the packed glyph
 * array. The default font goes through a shared future, started once by either PreloadDefault or
 * Default. The macro below makes the stb header emit its function bodies, so no other source file
 * of the program may define it.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <mutex>

#include "engine/assets/ContentError.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr float kBakeSize = 64.0f;
constexpr int kAtlasSize = 1024;
// Latin-1 and the punctuation a game's labels use beyond it.
std::vector<int> BakedCodePoints() {
    std::vector<int> points;
    for (int c = 32; c < 127; ++c) points.push_back(c);
    for (int c = 160; c < 256; ++c) points.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x2605,
                  0x2713, 0x00D7, 0xFFFD})
        points.push_back(c);
    // IndexOf searches this list by bisection, so it must be sorted. 0x00D7 comes in twice, from
    // the 160 to 255 range and from the list above, and is reduced to one entry.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}
}  // namespace

// The stb font info keeps a pointer into the file bytes, so the file buffer must stay unchanged
// for as long as kerning is looked up.
struct Font::Data {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    std::vector<int> codePoints;  // sorted
    std::vector<stbtt_packedchar> glyphs;
    float ascent = 0, descent = 0, lineGap = 0;  // at the bake size
    float scale = 0;                             // font units to bake-size pixels
    int atlasHeight = kAtlasSize;                // rows of the atlas kept (its width is kAtlasSize)

    int IndexOf(char32_t cp) const {
        auto it = std::lower_bound(codePoints.begin(), codePoints.end(), static_cast<int>(cp));
        if (it != codePoints.end() && *it == static_cast<int>(cp)) return static_cast<int>(it - codePoints.begin());
        return -1;
    }
    // Falls back to the replacement character and then to '?', so -1 comes back only when the list
    // holds none of the three.
    int GlyphIndex(char32_t cp) const {
        int i = IndexOf(cp);
        if (i < 0) i = IndexOf(utf8::kReplacement);
        return i < 0 ? IndexOf('?') : i;
    }
};

Font::Font(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here because destroying the unique_ptr needs the complete Data type, which the header
// only declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError(path.string() + ": missing font file");
    auto data = std::make_unique<Data>();
    // Read at its size: the file is kept for the kerning lookups.
    data->file.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data->file.data()), static_cast<std::streamsize>(data->file.size()));
    // A short read is treated like an empty file and ends in the ContentError below.
    if (!in) data->file.clear();
    if (data->file.empty() ||
        !stbtt_InitFont(&data->info, data->file.data(), stbtt_GetFontOffsetForIndex(data->file.data(), 0)))
        throw ContentError(path.string() + ": not a TrueType font");

    data->codePoints = BakedCodePoints();
    // One packed glyph per code point in the same order, so an index from IndexOf is valid in both
    // arrays.
    data->glyphs.resize(data->codePoints.size());
    std::vector<unsigned char> alpha(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the padding of 2 texels keeps filtering at one glyph's
    // edge from picking up its neighbour.
    if (!stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
        throw ContentError(path.string() + ": cannot start the glyph atlas");
    stbtt_pack_range range{};
    range.font_size = kBakeSize;
    range.array_of_unicode_codepoints = data->codePoints.data();
    range.num_chars = static_cast<int>(data->codePoints.size());
    range.chardata_for_range = data->glyphs.data();
    int packed = stbtt_PackFontRanges(&pack, data->file.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (!packed) throw ContentError(path.string() + ": the glyphs do not fit the atlas");

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&data->info, &ascent, &descent, &lineGap);
    // A positive font_size in the pack range is measured the same way, so the line metrics and
    // kerning share the scale of the packed advances.
    data->scale = stbtt_ScaleForPixelHeight(&data->info, kBakeSize);
    data->ascent = static_cast<float>(ascent) * data->scale;
    data->descent = static_cast<float>(descent) * data->scale;
    data->lineGap = static_cast<float>(lineGap) * data->scale;

    // The atlas keeps the rows the glyphs use (with the zero row after the last, which filtering
    // at a glyph's lower edge reads), to a power of two: texture coordinates then scale by a power
    // of two, exactly, and sample the same texels as on the full square.
    int usedRows = 1;
    // A lowest glyph edge at y1 = 300 gives 301 used rows and a height of 512.
    for (const stbtt_packedchar& g : data->glyphs) usedRows = std::max(usedRows, g.y1 + 1);
    int height = 1;
    while (height < usedRows) height *= 2;
    data->atlasHeight = height;
    std::unique_ptr<Font> font(new Font(std::move(data)));
    // The kept rows are full width, so they are simply the first kAtlasSize * height bytes of the
    // square.
    font->atlas_ = Sprite::WhiteWithAlpha(path.filename().string() + " atlas", kAtlasSize, height,
                                          std::vector<uint8_t>(alpha.begin(), alpha.begin() + kAtlasSize * height));
    return font;
}

namespace {
struct DefaultFontBake {
    std::once_flag started;
    std::shared_future<std::shared_ptr<const Font>> font;
};
DefaultFontBake& DefaultBake() {
    static DefaultFontBake bake;
    return bake;
}
// Only the first call has an effect, and its launch policy stands. An exception from Load is
// stored in the future and rethrown by every get().
void StartDefaultBake(std::launch how) {
    DefaultFontBake& bake = DefaultBake();
    std::call_once(bake.started, [&] {
        bake.font = std::async(how, [] {
                        return std::shared_ptr<const Font>(
                            Font::Load(std::filesystem::path(ELEMENT_RUN_FONT_DIR) / "DejaVuSans-Bold.ttf"));
                    }).share();
    });
}
}  // namespace

void Font::PreloadDefault() { StartDefaultBake(std::launch::async); }

const Font& Font::Default() {
    // If no preload came first, the deferred bake runs inside get() on the calling thread.
    StartDefaultBake(std::launch::deferred);
    return *DefaultBake().font.get();
}

// Adds plain advances without kerning. Pass a single line: a '\n' is not special here and would be
// measured as a glyph.
float Font::LineWidth(std::string_view text, float size) const {
    float k = size / kBakeSize, width = 0;
    for (size_t i = 0; i < text.size();) {
        int g = data_->GlyphIndex(utf8::Next(text, i));
        if (g >= 0) width += data_->glyphs[static_cast<size_t>(g)].xadvance * k;
    }
    return width;
}

void Font::LayOut(std::string_view text, const Layout& layout, std::vector<Quad>& out) const {
    out.clear();
    const Data& d = *data_;
    const float k = layout.size / kBakeSize;
    const float lineHeight = (d.ascent - d.descent + d.lineGap) * k;

    // Code points with their advances.
    std::vector<Item>& items = items_;
    items.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t cp = utf8::Next(text, i);
        if (cp == '\r') continue;
        // Glyph -1 marks a line break; it has no advance and also stops kerning across the break.
        int g = cp == '\n' ? -1 : d.GlyphIndex(cp);
        float advance = g >= 0 ? d.glyphs[static_cast<size_t>(g)].xadvance * k : 0.0f;
        if (g >= 0 && !items.empty() && items.back().glyph >= 0)
            advance += static_cast<float>(stbtt_GetCodepointKernAdvance(&d.info, static_cast<int>(items.back().cp),
                                                                        static_cast<int>(cp))) *
                       d.scale * k;
        items.push_back({g, cp, advance});
    }

    // Lines, greedy, breaking after spaces.
    std::vector<Line>& lines = lines_;
    lines.clear();
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && items[e - 1].cp == ' ') --e;  // trailing spaces take no room
        float w = 0;
        for (size_t i = b; i < e; ++i) w += items[i].advance;
        return w;
    };
    size_t begin = 0;
    float x = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].cp == '\n') {
            lines.push_back({begin, i, widthOf(begin, i)});
            begin = i + 1;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces never trigger a wrap, and i > begin leaves at least one item on each line, even
        // in a box narrower than a glyph.
        if (layout.wrap && items[i].cp != ' ' && i > begin && x + items[i].advance > layout.box.width) {
            // With advances of 10 and a box 50 wide, "abc def" overflows at 'e': the cut falls
            // after the space, the first line is 30 wide, and x restarts at 10 for the 'd' already
            // passed.
            size_t cut = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            lines.push_back({begin, cut, widthOf(begin, cut)});
            begin = cut;
            x = 0;
            for (size_t j = begin; j < i; ++j) x += items[j].advance;
            lastSpace = SIZE_MAX;
        }
        if (items[i].cp == ' ') lastSpace = i;
        x += items[i].advance;
    }
    // The last line is added even when empty, so empty text or a trailing '\n' still counts as a
    // line in the total height.
    lines.push_back({begin, items.size(), widthOf(begin, items.size())});

    // An anchor value of 5, for example, gives column 2 and row 1: right, middle.
    const int column = static_cast<int>(layout.anchor) % 3;  // left, centre, right
    const int row = static_cast<int>(layout.anchor) / 3;     // upper, middle, lower
    const Rect& box = layout.box;
    const float total = lineHeight * static_cast<float>(lines.size());
    // Local y grows upwards, so lines are placed downwards from the top of the block. Two lines of
    // height 20 centred on y = 100 start at 120.
    float top = row == 0 ? box.YMax() : row == 1 ? box.Center().y + total * 0.5f : box.YMin() + total;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = column == 0 ? box.x : column == 1 ? box.Center().x - line.width * 0.5f : box.XMax() - line.width;
        float baseline = top - d.ascent * k - lineHeight * static_cast<float>(l);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            if (item.glyph < 0) continue;
            const stbtt_packedchar& g = d.glyphs[static_cast<size_t>(item.glyph)];
            // The advance beyond the glyph's own is kerning, applied before the glyph: with an own
            // advance of 10 and kerning of -1, it is drawn 1 unit left of the pen, which then
            // moves 9.
            float left = pen + (item.advance - g.xadvance * k) + g.xoff * k;
            // Glyphs without pixels, such as the space, only move the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                Quad q;
                // The packed y offsets grow downwards from the baseline: with yoff -40, yoff2 8
                // and k 0.5, the quad starts 4 below the baseline and is 24 high.
                q.rect = {left, baseline - g.yoff2 * k, (g.xoff2 - g.xoff) * k, (g.yoff2 - g.yoff) * k};
                const auto rows = static_cast<float>(d.atlasHeight);
                q.uvMin = {static_cast<float>(g.x0) / kAtlasSize, static_cast<float>(g.y0) / rows};
                q.uvMax = {static_cast<float>(g.x1) / kAtlasSize, static_cast<float>(g.y1) / rows};
                out.push_back(q);
            }
            pen += item.advance;
        }
    }
}

}  // namespace engine
