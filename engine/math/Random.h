#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

// Seedable pseudo-random numbers (xoshiro128**, seeded through splitmix64). A given seed yields
// the same sequence of raw numbers on every platform, and each sample below maps them itself
// (no standard-library distribution, whose output differs between libraries). Where a result
// takes several draws, each is made in its own statement: the order in which a call's arguments
// or an operator's operands are evaluated differs between compilers.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { SetSeed(seed); }

    // The process-wide generator (main thread only), seeded with 0 at start-up so runs repeat.
    static Random& Global() {
        static Random instance;
        return instance;
    }

    void SetSeed(std::uint64_t seed) {
        for (std::uint32_t& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
        }
        if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
            state_[0] = 1;  // the all-zero state would only ever yield zeros
        }
    }

    std::uint32_t NextUInt() {
        const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint32_t t = state_[1] << 9;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 11);
        return result;
    }

    // Uniform in [0, 1).
    float Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

    // Uniform in [min, max). The multiply and the add are separate statements: clang fuses a
    // multiply and an add written in one expression into a multiply-add, which rounds once.
    float Range(float min, float max) {
        const float offset = (max - min) * Value();
        return min + offset;
    }

    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) {
            return min;
        }
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
        // Lemire's multiply-and-reject: unbiased without a division on the common path.
        std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
        auto low = static_cast<std::uint32_t>(product);
        if (low < span) {
            const std::uint32_t threshold = (0u - span) % span;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(NextUInt()) * span;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
    }

    // Uniform on the surface of the unit sphere.
    Vector3 OnUnitSphere() {
        const float z = Range(-1.0f, 1.0f);
        const float phi = Value() * 2.0f * std::numbers::pi_v<float>;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }

    // Uniform inside the unit ball: the direction's draws, then the radius's.
    Vector3 InsideUnitSphere() {
        const Vector3 direction = OnUnitSphere();
        const float radius = std::cbrt(Value());
        return direction * radius;
    }

    // Uniform inside the unit disc.
    Vector2 InsideUnitCircle() {
        const float phi = Value() * 2.0f * std::numbers::pi_v<float>;
        const float r = std::sqrt(Value());
        return {r * std::cos(phi), r * std::sin(phi)};
    }

private:
    static constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::uint32_t state_[4];
};

}  // namespace engine
