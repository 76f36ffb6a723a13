/*
 * Holds the start values of a particle system and reads them from content JSON. The range and
 * colour types each keep two ends that Pick turns into one value using the caller's random
 * generator, and a constant is stored as two equal ends. The FieldTraits specialisations accept a
 * short form for a constant and a longer one for a random value, and report a wrong shape through
 * the load context.
 */
#pragma once
#include <array>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"

namespace engine {

// A start value that is either constant (min == max) or random between two numbers.
// Content: a number, or [min, max].
struct ParticleRange {
    float min = 0;
    float max = 0;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float low, float high) : min(low), max(high) {}
    // Equal ends return at once without drawing from the generator, so a constant range leaves the
    // random sequence where it was.
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A start colour, constant or random between two colours. Content: a colour, or
// {"random": [colour, colour]}.
struct ParticleColor {
    Color min = Color::White();
    Color max = Color::White();

    constexpr ParticleColor() = default;
    constexpr ParticleColor(Color value) : min(value), max(value) {}
    constexpr ParticleColor(Color low, Color high) : min(low), max(high) {}
    // One random number blends the whole colour, so the result lies on the line between the two
    // ends. A constant colour draws a number too.
    Color Pick(Random& random) const { return Color::LerpUnclamped(min, max, random.Value()); }
};

// `count` particles at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;  // particles
};

enum class ParticleShape { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSpace { Local, World };

template <>
struct EnumNames<ParticleShape> {
    // The order must match the enumerators, since the enum reader casts a name's index to the
    // enum: "Cone" is at index 2, which is ParticleShape::Cone.
    static constexpr std::array names{"Sphere", "Hemisphere", "Cone", "Box", "Circle"};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array names{"Local", "World"};
};

template <>
struct FieldTraits<ParticleRange> {
    static void Read(const Json& j, ParticleRange& v, LoadContext& ctx) {
        if (j.is_number()) {
            v = ParticleRange(detail::ReadNumber(j, ctx));
            return;
        }
        auto a = detail::ReadFloats<2>(j, ctx, "a number or a [min, max] range");
        v = ParticleRange(a[0], a[1]);
    }
};

template <>
struct FieldTraits<ParticleColor> {
    static void Read(const Json& j, ParticleColor& v, LoadContext& ctx) {
        if (j.is_object()) {
            // The key is tested before it is indexed, because operator[] on a const Json object
            // requires the key to exist.
            if (j.size() != 1 || !j.contains("random") || !j["random"].is_array() || j["random"].size() != 2)
                ctx.Fail("expected a colour or {\"random\": [colour, colour]}, got " + JsonExcerpt(j));
            FieldTraits<Color>::Read(j["random"][0], v.min, ctx);
            FieldTraits<Color>::Read(j["random"][1], v.max, ctx);
            return;
        }
        Color c;
        FieldTraits<Color>::Read(j, c, ctx);
        v = ParticleColor(c);
    }
};

template <>
struct FieldTraits<ParticleBurst> {
    static void Read(const Json& j, ParticleBurst& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected a burst {\"time\": seconds, \"count\": n}, got " + JsonExcerpt(j));
        // Starting from the defaults means omitted members do not keep old values: {"time": 0.5}
        // gives count 10 whatever v held.
        v = ParticleBurst{};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "time")
                FieldTraits<float>::Read(*it, v.time, ctx);
            else if (it.key() == "count")
                FieldTraits<int>::Read(*it, v.count, ctx);
            else
                ctx.Fail("unknown burst member '" + it.key() + "' (time, count)");
        }
        if (v.count < 0 || v.time < 0) ctx.Fail("a burst's time and count cannot be negative");
    }
};

}  // namespace engine
