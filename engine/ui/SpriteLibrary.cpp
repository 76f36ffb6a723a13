/*
 * Resolves sprite names through a cache, then the built-in shapes, then files under the content
 * root, and reads sprite fields from JSON by the same route. Callers asking for the same name
 * share one sprite.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/core/Runtime.h"

namespace engine {

SpriteLibrary::SpriteLibrary(Runtime& runtime) : runtime_(runtime) {}

SpritePtr SpriteLibrary::Get(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    SpritePtr sprite;
    // The exact names come before the prefix test, which rejects other builtin/ names so that a
    // misspelt one is not looked up as a file.
    if (name == "builtin/white")
        sprite = Sprite::White();
    else if (name == "builtin/square")
        sprite = Sprite::Square(64);
    else if (name == "builtin/circle")
        sprite = Sprite::Circle(128);
    else if (name == "builtin/rounded")
        sprite = Sprite::RoundedRect(128, 128, 32);
    else if (name.rfind("builtin/", 0) == 0)
        throw ContentError(
            name + ": unknown built-in sprite (builtin/white, builtin/square, builtin/circle, builtin/rounded)");
    else
        sprite = Sprite::AlphaIfWhite(Sprite::Load(runtime_.ContentRoot() / name, name));
    // A failed load throws before this point, so its name is not cached and a later call tries
    // again.
    sprites_.emplace(name, sprite);
    return sprite;
}

void FieldTraits<SpritePtr>::Read(const Json& j, SpritePtr& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string())
        ctx.Fail("expected a sprite name like \"sprites/bar.png\" or \"builtin/circle\", got " + JsonExcerpt(j));
    Runtime* runtime = Runtime::Current();
    if (!runtime) ctx.Fail("sprites need a running engine");
    try {
        v = runtime->GetSystem<SpriteLibrary>().Get(j.get<std::string>());
    } catch (const ContentError& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace engine
