#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/FieldTraits.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Runtime;

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Controllers and clips read from the content folder, each file once per runtime.
class AnimationLibrary : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1700;  // see EngineSystem
    explicit AnimationLibrary(Runtime& runtime) : runtime_(runtime) {}

    // `path` is relative to the content root ("animations/boss.json"). Throws ContentError.
    AnimatorControllerPtr Controller(const std::string& path);
    std::shared_ptr<const AnimationClip> Clip(const std::string& path);

private:
    Runtime& runtime_;
    std::map<std::string, AnimatorControllerPtr, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

// A controller field in a scene file names the controller file: "animations/boss.json".
template <>
struct FieldTraits<AnimatorControllerPtr> {
    static void Read(const Json& j, AnimatorControllerPtr& v, LoadContext& ctx);
};

}  // namespace engine
