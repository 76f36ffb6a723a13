#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `i` and advances `i` past it. An invalid or truncated sequence
// (overlong forms, surrogates, values above U+10FFFF included) yields kReplacement and
// advances by one byte.
char32_t Next(std::string_view text, size_t& i);
void Append(std::string& out, char32_t codePoint);
// The text with every invalid sequence replaced by U+FFFD and control characters dropped.
void AppendClean(std::string& out, std::string_view text);
// Offset of the start of the code point before `i` (0 stays 0); `text` must be valid UTF-8.
size_t Previous(std::string_view text, size_t i);
size_t CountCodePoints(std::string_view text);

}  // namespace engine::utf8
