#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

// Whether the runner of a level can fall off its way: there must be a finish line (a "Finish"
// trigger) ahead of where the runner (the Player) starts, on its lane, and up to the nearest one
// the track's surface (solid boxes with their top at the runner's feet) must run without a gap
// under the lane, with "Ground" triggers under all of it. A scene without a runner is not a
// level and passes. Each problem is one message naming the file, object and field.
std::vector<std::string> CheckTrack(const engine::Scene& scene, const std::string& file);
