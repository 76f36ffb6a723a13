#pragma once

#include "engine/math/Color.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>

namespace engine {

struct GradientColorKey {
    Color color;     // alpha ignored; alpha comes from the alpha keys
    float time = 0;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  // 0..1
};

enum class GradientMode {
    Blend,  // linear blend between neighbouring keys
    Fixed,  // each key's value holds from the previous key's time up to its own
};

// A colour ramp over 0..1 built from up to kMaxKeys colour keys and kMaxKeys alpha keys, kept
// in fixed storage. Outside the keys' range it returns the end keys' values. The default is
// opaque white throughout.
class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    Gradient() { SetKeys(std::array{GradientColorKey{Color::White(), 0}}, std::array{GradientAlphaKey{1, 0}}); }

    // Replaces the keys (sorted by time, in stable order) and returns true; leaves the gradient
    // unchanged and returns false unless each list has 1..kMaxKeys keys with finite times in
    // [0, 1].
    bool SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
        if (!ValidKeys(colorKeys) || !ValidKeys(alphaKeys)) {
            return false;
        }
        colorCount_ = static_cast<int>(colorKeys.size());
        alphaCount_ = static_cast<int>(alphaKeys.size());
        std::copy(colorKeys.begin(), colorKeys.end(), colorKeys_.begin());
        std::copy(alphaKeys.begin(), alphaKeys.end(), alphaKeys_.begin());
        const auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
        std::stable_sort(colorKeys_.begin(), colorKeys_.begin() + colorCount_, byTime);
        std::stable_sort(alphaKeys_.begin(), alphaKeys_.begin() + alphaCount_, byTime);
        return true;
    }

    std::span<const GradientColorKey> ColorKeys() const {
        return {colorKeys_.data(), static_cast<std::size_t>(colorCount_)};
    }
    std::span<const GradientAlphaKey> AlphaKeys() const {
        return {alphaKeys_.data(), static_cast<std::size_t>(alphaCount_)};
    }

    GradientMode Mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    Color Evaluate(float t) const {
        const Color c = Sample(
            ColorKeys(), t, [](const GradientColorKey& k) { return k.color; },
            [](Color x, Color y, float u) { return Color::LerpUnclamped(x, y, u); });
        const float a = Sample(
            AlphaKeys(), t, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float x, float y, float u) { return x + (y - x) * u; });
        return c.WithAlpha(a);
    }

private:
    template <typename Key>
    static bool ValidKeys(std::span<const Key> keys) {
        if (keys.empty() || keys.size() > kMaxKeys) {
            return false;
        }
        return std::all_of(keys.begin(), keys.end(), [](const Key& k) { return k.time >= 0 && k.time <= 1; });
    }

    template <typename Key, typename Get, typename Mix>
    std::invoke_result_t<Get, const Key&> Sample(std::span<const Key> keys, float t, Get get, Mix mix) const {
        if (!(t > keys.front().time)) {
            return get(keys.front());
        }
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                if (mode_ == GradientMode::Fixed) {
                    return get(keys[i]);
                }
                const float span = keys[i].time - keys[i - 1].time;
                const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return mix(get(keys[i - 1]), get(keys[i]), u);
            }
        }
        return get(keys.back());
    }

    std::array<GradientColorKey, kMaxKeys> colorKeys_{};
    std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{};
    int colorCount_ = 0;
    int alphaCount_ = 0;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
