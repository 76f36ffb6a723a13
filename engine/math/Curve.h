#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <initializer_list>
#include <span>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

// An animation curve: keys sorted by time, cubic Hermite between neighbouring keys, held at the
// first and last key's values outside their range. Up to kMaxKeys keys in fixed storage. An
// empty curve evaluates to 0.
class Curve {
public:
    static constexpr int kMaxKeys = 16;

    Curve() = default;
    // For keys written in code; a loader should use SetKeys, which reports too many keys.
    Curve(std::initializer_list<CurveKey> keys) {
        const bool fits = SetKeys(std::span(keys.begin(), keys.size()));
        assert(fits && "Curve: more than kMaxKeys keys");
        (void)fits;
    }

    // Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1) {
        if (t0 == t1) {
            return Curve{{t0, v1, 0, 0}};
        }
        const float slope = (v1 - v0) / (t1 - t0);
        return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    }

    // Smoothstep from (t0, v0) to (t1, v1): flat at both ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1) {
        if (t0 == t1) {
            return Curve{{t0, v1, 0, 0}};
        }
        return Curve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
    }

    static Curve Constant(float t0, float t1, float value) { return Curve{{t0, value, 0, 0}, {t1, value, 0, 0}}; }

    // Replaces the keys (sorted by time, in stable order) and returns true; returns false and
    // leaves the curve unchanged when there are more than kMaxKeys.
    bool SetKeys(std::span<const CurveKey> keys) {
        if (keys.size() > kMaxKeys) {
            return false;
        }
        // A stable insertion sort into fixed storage: std::stable_sort would allocate a buffer.
        std::array<CurveKey, kMaxKeys> sorted{};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto at = std::upper_bound(sorted.begin(), sorted.begin() + i, keys[i],
                                             [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
            std::move_backward(at, sorted.begin() + i, sorted.begin() + i + 1);
            *at = keys[i];
        }
        keys_ = sorted;
        count_ = static_cast<int>(keys.size());
        return true;
    }

    // Inserts a key in time order; false when the curve is full or already has a key at that time.
    bool AddKey(CurveKey key) {
        if (count_ == kMaxKeys) {
            return false;
        }
        const auto end = keys_.begin() + count_;
        const auto at = std::lower_bound(keys_.begin(), end, key,
                                         [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
        if (at != end && at->time == key.time) {
            return false;
        }
        std::move_backward(at, end, end + 1);
        *at = key;
        ++count_;
        return true;
    }

    std::span<const CurveKey> Keys() const { return {keys_.data(), static_cast<std::size_t>(count_)}; }

    float Evaluate(float t) const {
        if (count_ == 0) {
            return 0;
        }
        const CurveKey& first = keys_[0];
        const CurveKey& last = keys_[count_ - 1];
        if (t <= first.time) {
            return first.value;
        }
        if (t >= last.time) {
            return last.value;
        }
        for (int i = 1; i < count_; ++i) {
            if (t < keys_[i].time) {
                return Hermite(keys_[i - 1], keys_[i], t);
            }
        }
        return last.value;  // t is NaN
    }

private:
    static float Hermite(const CurveKey& k0, const CurveKey& k1, float t) {
        const float dt = k1.time - k0.time;
        const float u = (t - k0.time) / dt;
        const float u2 = u * u;
        const float u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * k0.value + (u3 - 2 * u2 + u) * k0.outTangent * dt +
               (-2 * u3 + 3 * u2) * k1.value + (u3 - u2) * k1.inTangent * dt;
    }

    std::array<CurveKey, kMaxKeys> keys_{};
    int count_ = 0;
};

}  // namespace engine
