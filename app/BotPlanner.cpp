#include "BotPlanner.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {
using engine::Vector3;

constexpr float kObstacleCost = 400.0f;  // per plan step spent touching an obstacle
constexpr float kMarginCost = 30.0f;     // per plan step spent within the margin kept round one
constexpr float kContact = 0.05f;        // units added to the runner's radius for a touch
constexpr float kPickupValue = 1.0f;
constexpr float kPortalValue = 2.5f;    // a portal gives two and a half pickups' worth
constexpr float kBadGainFactor = 1.5f;  // a gain of the other power costs more than a good one pays
constexpr float kMoveCost = 0.03f;      // per unit moved sideways
constexpr float kCentreCost = 0.004f;   // per unit off the track's middle, per step
constexpr float kLineUp = 0.15f;        // seconds before a gain the runner is to be in line with it
constexpr float kUncertainty = 0.35f;   // margin per unit a moving obstacle could travel in the time ahead
constexpr float kTurnSpeed = 0.2f;      // units per second below which a swing has not turned back
constexpr float kBeatMargin = 0.1f;     // units of doubt about a place recalled from the last swing

Vector3 MinOf(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 MaxOf(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The collider's world box; a spinning sphere's is its own, not its turned cube's.
engine::Bounds Box(const engine::Collider& collider) {
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        const Vector3 scale = collider.GetTransform().LossyScale();
        const float r = sphere->Radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const Vector3 c = collider.GetTransform().LocalToWorldMatrix().MultiplyPoint3x4(sphere->Center());
        return {c, {r, r, r}};
    }
    return collider.GetBounds();
}

// Folds a coordinate that ran past [lo, hi] back inside, as a ping-pong motion turns round.
float Bounce(float p, float lo, float hi) {
    if (hi - lo < 1e-3f) return lo;
    const float span = hi - lo;
    float u = std::fmod(p - lo, 2.0f * span);
    if (u < 0.0f) u += 2.0f * span;
    return lo + (u <= span ? u : 2.0f * span - u);
}
}  // namespace

void BotPlanner::Scan(const engine::SceneManager& scenes) {
    items_.clear();
    history_.clear();
    time_ = 0.0;
    samplesTaken_ = 0;
    float left = 1e30f, right = -1e30f;
    for (int s = 0; s < scenes.SceneCount(); ++s) {
        const engine::Scene& scene = scenes.GetSceneAt(s);
        for (size_t i = 0; i < scene.ObjectCount(); ++i) {
            const engine::SceneObject& object = scene.ObjectAt(i);
            engine::Collider* collider = object.GetComponent<engine::Collider>();
            if (!collider) continue;
            const std::string_view tag = object.Tag();
            if (!collider->IsTrigger()) {
                // The ground: wide boxes whose top is the running surface.
                const engine::Bounds b = collider->GetBounds();
                if (dynamic_cast<engine::BoxCollider*>(collider) && std::abs(b.Max().y) < 0.05f && b.Size().x > 2.0f) {
                    left = std::min(left, b.Min().x);
                    right = std::max(right, b.Max().x);
                }
                continue;
            }
            Item item{};
            if (tag == "Obstacle")
                item.kind = Kind::Obstacle;
            else if (tag == "Fire" || tag == "Water")
                item.kind = Kind::Pickup;
            else if (tag == "PortalFire" || tag == "PortalWater")
                item.kind = Kind::Portal;
            else
                continue;
            item.power = tag == "Water" || tag == "PortalWater" ? PowerType::Water : PowerType::Fire;
            item.collider = collider;
            item.history = history_.size();
            if (item.kind == Kind::Obstacle) history_.resize(history_.size() + kSamples);
            items_.push_back(item);
        }
    }
    if (left < right) {
        trackLeft_ = left;
        trackRight_ = right;
    }
}

void BotPlanner::Observe(float deltaTime) {
    time_ += deltaTime;
    const bool sample = time_ >= static_cast<double>(samplesTaken_) * kSampleStep;
    for (Item& item : items_) {
        const engine::Collider* collider = item.collider.Get();
        item.live = collider && collider->IsActiveAndEnabled() && collider->InWorld();
        if (!item.live) continue;
        const engine::Bounds b = Box(*collider);
        if (!item.seen) {
            item.seen = true;
            item.lowest = item.highest = b.center;
            item.widest = b.extents;
            item.velocity = Vector3::Zero();
        } else if (deltaTime > 0.0f) {
            const Vector3 v = (b.center - item.center) / deltaTime;
            // Lightly smoothed: tweened motion changes speed smoothly, the frame clock may not.
            item.velocity = item.velocity * 0.3f + v * 0.7f;
        }
        item.center = b.center;
        item.extents = b.extents;
        item.lowest = MinOf(item.lowest, b.center);
        item.highest = MaxOf(item.highest, b.center);
        item.widest = MaxOf(item.widest, b.extents);
        if (item.kind != Kind::Obstacle) continue;
        if (sample) history_[item.history + static_cast<size_t>(samplesTaken_) % kSamples] = b.center;
        // Turning back along its main axis: three turns make one full swing.
        const Vector3 range = item.highest - item.lowest;
        const int axis = range.x >= range.y && range.x >= range.z ? 0 : range.y >= range.z ? 1 : 2;
        const float along = axis == 0 ? item.velocity.x : axis == 1 ? item.velocity.y : item.velocity.z;
        const int sign = along > kTurnSpeed ? 1 : along < -kTurnSpeed ? -1 : item.sign;
        if (item.sign != 0 && sign != item.sign) {
            item.turns = {item.turns[1], item.turns[2], time_};
            if (++item.turnCount >= 3) {
                const double period = item.turns[2] - item.turns[0];
                item.period = period > 0.2 && period < static_cast<double>(kSamples - 2) * kSampleStep ? period : 0.0;
            }
        }
        item.sign = sign;
    }
    if (sample) ++samplesTaken_;
}

bool BotPlanner::Recall(const Item& item, double secondsAgo, Vector3& center) const {
    const double at = (time_ - secondsAgo) / kSampleStep;  // in samples
    const double newest = static_cast<double>(samplesTaken_ - 1);
    const double oldest = static_cast<double>(std::max<long long>(0, samplesTaken_ - static_cast<long long>(kSamples)));
    if (at < oldest || at > newest) return false;
    const auto first = static_cast<long long>(std::floor(at));
    const auto next = std::min(first + 1, samplesTaken_ - 1);
    const float f = static_cast<float>(at - static_cast<double>(first));
    const Vector3 a = history_[item.history + static_cast<size_t>(first) % kSamples];
    const Vector3 b = history_[item.history + static_cast<size_t>(next) % kSamples];
    center = a + (b - a) * f;
    return true;
}

void BotPlanner::Predict(const Item& item, float t, Vector3& center, Vector3& extents) const {
    if (item.kind != Kind::Obstacle) {
        center = item.center;
        extents = item.extents;
        return;
    }
    const Vector3 range = item.highest - item.lowest;
    const float speed = item.velocity.Magnitude();
    const bool moving = speed > 0.05f || range.x > 0.05f || range.y > 0.05f || range.z > 0.05f;
    if (!moving) {
        // A blade spinning in place reaches as far as it ever has.
        center = item.center;
        extents = item.widest;
        return;
    }
    if (item.period > 0.0) {
        // On its beat: where it was a whole number of swings before the time ahead.
        const double back = item.period * std::ceil(std::max(static_cast<double>(t), 1e-3) / item.period) - t;
        if (Recall(item, back, center)) {
            extents = item.widest + Vector3{kBeatMargin, kBeatMargin, kBeatMargin};
            return;
        }
    }
    const Vector3 ahead = item.center + item.velocity * t;
    center = {range.x > 0.05f ? Bounce(ahead.x, item.lowest.x, item.highest.x) : ahead.x,
              range.y > 0.05f ? Bounce(ahead.y, item.lowest.y, item.highest.y) : ahead.y,
              range.z > 0.05f ? Bounce(ahead.z, item.lowest.z, item.highest.z) : ahead.z};
    // A turning box reaches as far as it ever has; the guess gets looser the further ahead.
    const float margin = kUncertainty * speed * t;
    extents = item.widest + Vector3{margin, margin, margin};
}

void BotPlanner::AddCost(int step, float lo, float hi, float cost) {
    const int first = std::max(0, static_cast<int>(std::ceil((lo - laneLeft_) / laneWidth_)));
    const int last = std::min(kLanes - 1, static_cast<int>(std::floor((hi - laneLeft_) / laneWidth_)));
    float* row = &cost_[static_cast<size_t>(step * kLanes)];
    for (int lane = first; lane <= last; ++lane) row[lane] += cost;
}

float BotPlanner::Plan(const Runner& runner, const Sight& sight) {
    const float inset = runner.radius + 0.12f;
    laneLeft_ = trackLeft_ + inset;
    laneWidth_ = std::max(0.01f, (trackRight_ - trackLeft_ - 2.0f * inset) / static_cast<float>(kLanes - 1));
    const int steps = std::clamp(static_cast<int>(std::lround(sight.lookAhead / kStep)), 2, kMaxSteps);
    const float middle = 0.5f * (trackLeft_ + trackRight_);
    for (int k = 0; k <= steps; ++k)
        for (int lane = 0; lane < kLanes; ++lane)
            cost_[static_cast<size_t>(k * kLanes + lane)] = kCentreCost * std::abs(LaneX(lane) - middle);

    const float z0 = runner.position.z;
    const float reach = runner.forwardSpeed * kStep * static_cast<float>(steps + 1);
    for (const Item& item : items_) {
        if (!item.live) continue;
        // Behind the runner, or beyond what it can see (with room for a moving one).
        if (item.center.z + item.widest.z < z0 - runner.radius) continue;
        if (item.center.z - item.widest.z - 2.0f > z0 + reach) continue;
        const bool gain = item.kind != Kind::Obstacle;
        const bool good = gain && (runner.strength <= 0.0f || item.power == runner.power);
        // A gain is taken once however long the runner stays in its box: its worth is shared
        // among the steps that touch it.
        int touching = 0;
        for (int pass = 0; pass < (gain ? 2 : 1); ++pass) {
            for (int k = 0; k <= steps; ++k) {
                const float t = kStep * static_cast<float>(k);
                // Clearance round an obstacle; a gain is to be lined up with (or kept away from)
                // a moment before the runner gets there, and one to be left is cleared behind as
                // an obstacle is.
                const float zBefore = gain ? runner.forwardSpeed * kLineUp : sight.obstacleMargin;
                const float zAfter = good ? 0.0f : sight.obstacleMargin;
                const float zLo = z0 + runner.forwardSpeed * t - runner.radius - zAfter;
                const float zHi = z0 + runner.forwardSpeed * (t + kStep) + runner.radius + zBefore;
                Vector3 c, e;
                Predict(item, t, c, e);
                if (c.z + e.z < zLo || c.z - e.z > zHi) continue;
                if (!gain) {
                    if (c.y + e.y < runner.position.y || c.y - e.y > runner.position.y + runner.height) continue;
                    // Touching costs dear; coming within the margin costs less, so that a narrow
                    // gap is still taken when it is the only way.
                    const float touch = e.x + runner.radius + kContact;
                    AddCost(k, c.x - touch - sight.obstacleMargin, c.x + touch + sight.obstacleMargin, kMarginCost);
                    if (c.z + e.z + kContact >= zLo + zAfter && c.z - e.z - kContact <= zHi - zBefore)
                        AddCost(k, c.x - touch, c.x + touch, kObstacleCost);
                    continue;
                }
                if (pass == 0) {
                    ++touching;
                    continue;
                }
                const float worth =
                    (item.kind == Kind::Portal ? kPortalValue : kPickupValue) / static_cast<float>(touching);
                if (good) {
                    // Worth most through the middle, where a late swerve still takes it.
                    const float half = std::max(0.05f, e.x + runner.radius - 0.15f);
                    AddCost(k, c.x - half, c.x + half, -0.5f * worth);
                    AddCost(k, c.x - 0.5f * half, c.x + 0.5f * half, -0.5f * worth);
                } else {
                    const float half = e.x + runner.radius + 0.15f;
                    AddCost(k, c.x - half, c.x + half, worth * kBadGainFactor);
                }
            }
            if (touching == 0) break;
        }
    }

    // Best total cost from each lane at each step to the end of the look-ahead.
    const int moveLanes = std::max(1, static_cast<int>(sight.lateralSpeed * kStep / laneWidth_));
    for (int lane = 0; lane < kLanes; ++lane)
        value_[static_cast<size_t>(steps * kLanes + lane)] = cost_[static_cast<size_t>(steps * kLanes + lane)];
    for (int k = steps - 1; k >= 1; --k) {
        for (int lane = 0; lane < kLanes; ++lane) {
            float best = 1e30f;
            int bestNext = lane;
            for (int next = std::max(0, lane - moveLanes); next <= std::min(kLanes - 1, lane + moveLanes); ++next) {
                const float v = value_[static_cast<size_t>((k + 1) * kLanes + next)] +
                                kMoveCost * laneWidth_ * static_cast<float>(std::abs(next - lane));
                if (v < best - 1e-4f || (v < best + 1e-4f && std::abs(next - lane) < std::abs(bestNext - lane))) {
                    best = std::min(best, v);
                    bestNext = next;
                }
            }
            value_[static_cast<size_t>(k * kLanes + lane)] = cost_[static_cast<size_t>(k * kLanes + lane)] + best;
            next_[static_cast<size_t>(k * kLanes + lane)] = static_cast<std::int8_t>(bestNext);
        }
    }
    // The first step: the reachable lane with the best way on (ties go to the nearest); the
    // aim is where that way leads a few steps on, so that a swerve starts in good time.
    const float x = runner.position.x;
    const float maxMove = sight.lateralSpeed * kStep;
    float bestValue = 1e30f, bestDistance = 1e30f;
    int first = -1;
    for (int lane = 0; lane < kLanes; ++lane) {
        const float d = std::abs(LaneX(lane) - x);
        if (d > maxMove + 0.5f * laneWidth_) continue;
        const float v = value_[static_cast<size_t>(kLanes + lane)] + kMoveCost * d;
        if (v < bestValue - 1e-4f || (v < bestValue + 1e-4f && d < bestDistance)) {
            bestValue = std::min(bestValue, v);
            bestDistance = d;
            first = lane;
        }
    }
    if (first < 0) return std::clamp(x, LaneX(0), LaneX(kLanes - 1));
    std::array<int, kMaxSteps + 1> path{};
    path[1] = first;
    const int aimSteps = std::clamp(static_cast<int>(std::lround(sight.aimAhead / kStep)), 1, steps);
    for (int k = 1; k < aimSteps; ++k) {
        const int lane = path[static_cast<size_t>(k)];
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): next_ keeps lane numbers in bytes
        path[static_cast<size_t>(k + 1)] = next_[static_cast<size_t>(k * kLanes + lane)];
    }
    // Aim as far along the way as a straight line there costs no more than the way itself (it
    // cuts no corner of an obstacle or of a gain to be left).
    for (int aim = aimSteps; aim > 1; --aim) {
        bool clear = true;
        for (int k = 1; k <= aim && clear; ++k) {
            const float share = static_cast<float>(k) / static_cast<float>(aim);
            const float along = x + (LaneX(path[static_cast<size_t>(aim)]) - x) * share;
            const int near = std::clamp(static_cast<int>(std::lround((along - laneLeft_) / laneWidth_)), 0, kLanes - 1);
            clear = cost_[static_cast<size_t>(k * kLanes + near)] <=
                    cost_[static_cast<size_t>(k * kLanes + path[static_cast<size_t>(k)])] + 0.05f;
        }
        if (clear) return LaneX(path[static_cast<size_t>(aim)]);
    }
    return LaneX(first);
}
