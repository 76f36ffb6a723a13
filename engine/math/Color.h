/*
 * Builds, parses and combines RGBA colours as plain float values, with almost all of it usable at
 * compile time. FromHex turns text into channels through HexDigit, whose -1 makes the whole parse
 * fail. Lerp clamps its factor and hands over to LerpUnclamped. Apart from that factor nothing is
 * clamped, so sums and scaled colours may leave the nominal range.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

namespace engine {

// A linear RGBA colour with float channels, nominally in [0, 1].
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nothing for any other text.
    static constexpr std::optional<Color> FromHex(std::string_view text) {
        // The empty test has to come before text[0] is read. The exact lengths keep every index
        // used in the loop inside the text.
        if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
            return std::nullopt;
        }
        // Alpha starts at 1 and is overwritten only by the nine-character form.
        float channels[4] = {1, 1, 1, 1};
        // Seven characters give three passes and nine give four. "#FF8000" becomes 1, 128/255
        // (about 0.502) and 0, with alpha left at 1.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int high = HexDigit(text[1 + i * 2]);
            const int low = HexDigit(text[2 + i * 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // A factor outside 0..1 extrapolates: from 0.2 to 0.6 with t = 2 gives 1.0.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
    }

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Tint: channel by channel.
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Alpha is scaled along with the colour, so White() * 0.5f is half transparent; use WithAlpha
    // afterwards to keep opacity.
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    friend constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
    // Exact comparison, so colours reached by different arithmetic may differ by rounding.
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

private:
    static constexpr int HexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }
};

}  // namespace engine
