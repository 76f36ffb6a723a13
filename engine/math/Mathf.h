#pragma once

#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

// Scalar helpers with the conventional game-engine semantics. Angles are in degrees.
struct Mathf {
    static constexpr float PI = std::numbers::pi_v<float>;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 57.29578f;
    // Smallest positive float; Approximately() scales it for its floor.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // Each component of v clamped to [min, max] of the same axis.
    static constexpr Vector3 Clamp(Vector3 v, Vector3 min, Vector3 max) {
        return {Clamp(v.x, min.x, max.x), Clamp(v.y, min.y, max.y), Clamp(v.z, min.z, max.z)};
    }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::abs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }

    // t wrapped into [0, length); 0 when length is 0.
    static float Repeat(float t, float length) {
        if (length == 0) {
            return 0;
        }
        const float wrapped = Clamp(t - std::floor(t / length) * length, 0.0f, length);
        // A tiny negative t rounds up to length itself, which is the same place as 0.
        return wrapped < length ? wrapped : 0.0f;
    }

    // t bounced back and forth between 0 and length; 0 when length is 0.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::abs(t - length);
    }

    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) {
            delta -= 360.0f;
        }
        return delta;
    }

    // Lerp along the shortest arc; t is clamped.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    // MoveTowards along the shortest arc.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) {
            return target;
        }
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Hermite ease between from and to; t is clamped.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Equal within a relative tolerance of 1e-6 (with a tiny absolute floor).
    static bool Approximately(float a, float b) {
        return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
    }

    // Critically damped ease of current towards target over roughly smoothTime seconds.
    // velocity carries the rate of change between calls; the change per call is limited to
    // maxSpeed * smoothTime. Never passes target from the side it starts on.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        smoothTime = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        // Aim at target itself unless the speed limit shortens the step.
        const float maxChange = maxSpeed * smoothTime;
        float change = current - target;
        float goal = target;
        if (std::abs(change) > maxChange) {
            change = std::copysign(maxChange, change);
            goal = current - change;
        }
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * e;
        float output = goal + (change + temp) * e;
        // Overshot: the output lies beyond target on the far side from current. Starting at
        // target there is no far side, and the velocity carries the output away and back.
        const float before = target - current;
        if ((before > 0.0f && output > target) || (before < 0.0f && output < target)) {
            output = target;
            velocity = 0;
        }
        return output;
    }

    // SmoothDamp along the shortest arc towards target (degrees). The result is not wrapped:
    // it stays within 180 degrees of current's side of target.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime) {
        return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
    }
};

}  // namespace engine
