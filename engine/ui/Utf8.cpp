/*
 * Converts between UTF-8 bytes and code points. Next is the strict decoder on which AppendClean
 * and CountCodePoints are built; Append is the encoder and does not check its input. Previous does
 * no decoding and merely steps back over continuation bytes.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

char32_t Next(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // C0 and C1 get length 0 because they could only start overlong forms. F5 and above fall into
    // the three-byte case here and are reset on the next line.
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    if (lead > 0xF4) length = 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2; the loop
    // then makes 0x82 and finally 0x20AC.
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char c = byte(i + static_cast<size_t>(k));
        if ((c & 0xC0) != 0x80) {
            // Moving on by one byte lets the byte that broke the sequence be decoded as a possible
            // start of its own.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Two-byte forms need no test, since leads below C2 were already refused.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(length);
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendClean(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = Next(text, i);
        // Tabs and line breaks are below 0x20, so they are dropped as well.
        if (cp < 0x20 || cp == 0x7F) continue;
        Append(out, cp);
    }
}

size_t Previous(std::string_view text, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}

size_t CountCodePoints(std::string_view text) {
    size_t count = 0;
    // Each step of an invalid sequence counts as one, matching the replacement characters
    // AppendClean would write.
    for (size_t i = 0; i < text.size(); ++count) Next(text, i);
    return count;
}

}  // namespace engine::utf8
