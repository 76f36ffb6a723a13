#pragma once
#include <string>
#include <unordered_map>

#include "engine/assets/FieldTraits.h"
#include "engine/core/EngineSystem.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Runtime;

// The sprites of a runtime by name, each loaded once (an image that is white throughout is kept
// as its alpha alone). Names are paths under the content root ("sprites/bar.png") or built-in
// shapes: "builtin/white", "builtin/square", "builtin/circle", "builtin/rounded".
class SpriteLibrary final : public EngineSystem {
public:
    static constexpr int kFrameOrder = 600;  // see EngineSystem
    explicit SpriteLibrary(Runtime& runtime);
    // Throws ContentError when the file is missing or unreadable.
    SpritePtr Get(const std::string& name);

private:
    Runtime& runtime_;
    std::unordered_map<std::string, SpritePtr> sprites_;
};

// Sprite fields are written in content as a sprite name (see SpriteLibrary), or null.
template <>
struct FieldTraits<SpritePtr> {
    static void Read(const Json& j, SpritePtr& v, LoadContext& ctx);
};

}  // namespace engine
