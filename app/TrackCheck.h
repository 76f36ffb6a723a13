#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

// Whether the runner of a level can fall off its way: from where the runner (the Player) starts
// to the nearest finish line ahead of it (a "Finish" trigger), the track's surface (solid boxes
// with their top at the runner's feet) must run without a gap under the runner's lane, and
// "Ground" triggers must lie under all of it. A scene without a runner or a finish line ahead
// is not a level and passes. Each problem is one message naming the file, object and field.
std::vector<std::string> CheckTrack(const engine::Scene& scene, const std::string& file);
