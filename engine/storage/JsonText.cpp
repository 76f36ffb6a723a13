/*
 * Copies bytes into a quoted JSON string one UTF-8 sequence at a time: each round measures the
 * sequence at the front, then escapes, copies or replaces it and moves past it. Because every
 * round consumes at least one byte, the loop ends on any input, and an empty text gives just the
 * two quotes.
 */
#include "engine/storage/JsonText.h"

#include <cstdio>

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Checked before the continuation bytes are read, since a sequence cut off by the end of `s`
    // would be indexed past it.
    if (length == 0 || length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (length == 2 && lead < 0xC2) return 0;  // overlong
    if (length == 3) {
        const unsigned char second = byte(1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) return 0;  // overlong, surrogate
    }
    if (length == 4) {
        const unsigned char second = byte(1);
        // F4 90 would start U+110000, just past the last code point, U+10FFFF.
        if ((lead == 0xF0 && second < 0x90) || lead > 0xF4 || (lead == 0xF4 && second >= 0x90)) return 0;
    }
    return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        const size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            out.append("\xEF\xBF\xBD");
            // Only one byte is skipped, so a cut-off pair E2 82 becomes two replacement characters
            // and a valid byte after a bad one is kept.
            text.remove_prefix(1);
            continue;
        }
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out.append(escaped);
                } else {
                    out.append(text.substr(0, length));
                }
        }
        text.remove_prefix(length);
    }
    out.push_back('"');
}

}  // namespace engine
