#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the track's component types (obstacles, pickups, portals, pools) known to content files by
// name. Called once per program, before its first runtime, after the engine's modules and the game
// folders below this one.
void RegisterTrackModule(engine::ComponentRegistry& registry);
