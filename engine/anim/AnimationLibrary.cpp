/*
 * Loads animation JSON from the content folder and hands out shared, read-only objects cached by
 * path. The cache key is the path string as given, so two spellings of one file load it twice. The
 * field reader at the end goes through the current runtime's library, so components that name one
 * file the same way share one controller.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fstream>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(label + ": file not found (" + file.string() + ")");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(label + ": not valid JSON: " + e.what());
    }
}

}  // namespace

AnimatorControllerPtr AnimationLibrary::Controller(const std::string& path) {
    if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
    auto controller = AnimatorController::Parse(ReadJson(runtime_.ContentRoot() / path, path), path, *this);
    // Stored only after parsing succeeded, so a file that throws leaves no entry and is read again
    // next time.
    controllers_.emplace(path, controller);
    return controller;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = std::make_shared<const AnimationClip>(
        AnimationClip::Parse(ReadJson(runtime_.ContentRoot() / path, path), path));
    clips_.emplace(path, clip);
    return clip;
}

void FieldTraits<AnimatorControllerPtr>::Read(const Json& j, AnimatorControllerPtr& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a controller file like \"animations/boss.json\", got " + JsonExcerpt(j));
    Runtime* runtime = Runtime::Current();
    if (!runtime) ctx.Fail("animator controllers need a running engine");
    try {
        v = runtime->GetSystem<AnimationLibrary>().Controller(j.get<std::string>());
    } catch (const ContentError& e) {
        // Reported again through the load context, as a failure of the field being read.
        ctx.Fail(e.what());
    }
}

}  // namespace engine
