/*
 * Finds out whether a runner moving straight towards larger z stays supported up to the finish
 * line. CheckTrack walks the active objects, reduces their box colliders to world bounds and sorts
 * those on the runner's lane into solid surface, "Ground" triggers and the nearest finish.
 * FirstHole then sweeps the surface and the ground separately along z, and each hole becomes a
 * message naming the object before it. The runner counts as a point at its start position, whose y
 * is taken as the height of its feet.
 */
#include "TrackCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "player/Player.h"

namespace {

// With the feet at y 0, a solid box counts as track when its top lies between -0.5 and 0.05; a
// higher one, such as a wall, does not.
constexpr float kSurfaceBelowFeet = 0.5f;  // a top this far below the runner's feet still carries it
constexpr float kSurfaceAboveFeet = 0.05f;
constexpr float kGroundReach = 1.0f;  // a "Ground" trigger this close above or below counts
constexpr float kJoin = 0.01f;        // pieces this close are joined

// The object belongs to the scene, so a Box must not outlive it.
struct Box {
    const engine::SceneObject* object;
    engine::Vector3 min, max;  // world bounds
};

// The world bounds of a box collider, from its eight transformed corners.
Box BoundsOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    const engine::Vector3 c = box.Center(), e = box.Size() * 0.5f;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so that the first corner sets both ends.
    Box b{&box.Owner(), {inf, inf, inf}, {-inf, -inf, -inf}};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side on one axis: i = 5 is +x, -y, +z. All eight are needed
        // because a rotated box can have any of them outermost; the bounds are then larger than
        // the box itself.
        const engine::Vector3 corner =
            t.TransformPoint({c.x + (i & 1 ? e.x : -e.x), c.y + (i & 2 ? e.y : -e.y), c.z + (i & 4 ? e.z : -e.z)});
        b.min = {std::min(b.min.x, corner.x), std::min(b.min.y, corner.y), std::min(b.min.z, corner.z)};
        b.max = {std::max(b.max.x, corner.x), std::max(b.max.y, corner.y), std::max(b.max.z, corner.z)};
    }
    return b;
}

std::string Z(float z) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", z);
    return text;
}

// "object 'Track/TrackSegment' at z 65.0": the object's place in the hierarchy, and where it is.
std::string Describe(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* p = object.GetTransform().Parent(); p; p = p->Parent())
        path = p->Owner().Name() + "/" + path;
    return "object '" + path + "' at z " + Z(object.GetTransform().Position().z);
}

// The first stretch of [from, to] that no box covers in z, as (start, end); none: start >= to.
// `last` is the box that ended just before it, or null.
std::pair<float, float> FirstHole(std::vector<Box>& boxes, float from, float to, const Box*& last) {
    // Sorted by start, so one pass is enough. `last` points into this vector, which must stay
    // unchanged while the caller uses it.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.min.z < b.min.z; });
    float reached = from;
    last = nullptr;
    for (const Box& b : boxes) {
        if (reached >= to) break;
        // A box ending within the covered part adds nothing, and skipping it keeps `last` on the
        // box that reaches farthest. From 0 to 30 with boxes 0-10, 2-5 and 10.005-20, the second
        // is skipped, the third joins the first, and the hole is 20 to 30.
        if (b.max.z <= reached) continue;
        if (b.min.z > reached + kJoin) return {reached, std::min(b.min.z, to)};
        reached = b.max.z;
        last = &b;
    }
    return {reached, reached < to ? to : reached};
}

}  // namespace

std::vector<std::string> CheckTrack(const engine::Scene& scene, const std::string& file) {
    // Every active object's box colliders, and the runner.
    std::vector<const engine::BoxCollider*> colliders;
    const Player* runner = nullptr;
    std::vector<const engine::Transform*> stack;
    for (size_t i = 0; i < scene.RootCount(); ++i) stack.push_back(&scene.Root(i).GetTransform());
    while (!stack.empty()) {
        const engine::Transform* t = stack.back();
        stack.pop_back();
        const engine::SceneObject& object = t->Owner();
        // Its children are not pushed either, so an inactive parent takes its whole subtree out of
        // the check.
        if (!object.ActiveSelf()) continue;
        std::vector<engine::BoxCollider*> found;
        object.GetComponents(found);
        colliders.insert(colliders.end(), found.begin(), found.end());
        if (!runner) runner = object.GetComponent<Player>();
        for (size_t c = 0; c < t->ChildCount(); ++c) stack.push_back(&t->Child(c));
    }
    if (!runner) return {};
    const engine::Vector3 start = runner->GetTransform().Position();

    float finish = std::numeric_limits<float>::infinity();
    std::vector<Box> surface, ground;
    for (const engine::BoxCollider* collider : colliders) {
        const Box b = BoundsOf(*collider);
        // The lane is the single x of the runner's start, edges included; a box beside it is
        // ignored however close.
        const bool inLane = b.min.x <= start.x && start.x <= b.max.x;
        // Testing the far end leaves out finish triggers that lie wholly behind the start.
        if (collider->IsTrigger() && collider->Owner().CompareTag("Finish") && inLane && b.max.z > start.z)
            finish = std::min(finish, b.min.z);
        else if (collider->IsTrigger() && collider->Owner().CompareTag("Ground") && inLane &&
                 b.max.y >= start.y - kGroundReach && b.min.y <= start.y + kGroundReach)
            ground.push_back(b);
        else if (!collider->IsTrigger() && inLane && b.max.y >= start.y - kSurfaceBelowFeet &&
                 b.max.y <= start.y + kSurfaceAboveFeet)
            surface.push_back(b);
    }
    const std::string runnerPlace = file + ": " + Describe(runner->Owner());
    // Without a finish the sweeps would have no end, so this is the only message given.
    if (!std::isfinite(finish))
        return {runnerPlace +
                ": field 'transform.position': no finish line (a \"Finish\" trigger) ahead of the runner on its lane"};

    std::vector<std::string> errors;
    const Box* last = nullptr;
    // A start below the finish means a hole; full cover returns a start at or past it. With the
    // start at 0, the finish at 50 and track at 0-20 and 25-60, the result is 20 to 25, blamed on
    // the first piece. A null `last` means that not even the start is covered.
    if (auto [from, to] = FirstHole(surface, start.z, finish, last); from < finish) {
        if (!last)
            errors.push_back(runnerPlace + ": field 'transform.position': no track under the runner's start");
        else
            errors.push_back(file + ": " + Describe(*last->object) +
                             ": field 'BoxCollider': the track has a gap from z " + Z(from) + " to " + Z(to) +
                             " on the runner's way to the finish line at z " + Z(finish));
    }
    // Swept even when the surface has a hole, so both problems show in one run, each with its
    // first hole only.
    if (auto [from, to] = FirstHole(ground, start.z, finish, last); from < finish) {
        const std::string stretch = "from z " + Z(from) + " to " + Z(to);
        if (!last)
            errors.push_back(runnerPlace +
                             ": field 'transform.position': no \"Ground\" trigger under the runner's way " + stretch);
        else
            errors.push_back(file + ": " + Describe(*last->object) +
                             ": field 'BoxCollider.size': no \"Ground\" trigger " + stretch +
                             " on the runner's way to the finish line at z " + Z(finish));
    }
    return errors;
}
