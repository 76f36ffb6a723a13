#pragma once
#include <string>
#include <vector>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/MethodCall.h"
#include "engine/services/HapticStrength.h"

namespace Morvel::UI {

// What the player hears and feels at one moment of play: a short sound, a haptic tap, and the
// calls that go with the moment (a confetti burst, a camera shake), all written in content:
//   {"sound": "wall", "volume": 1, "haptic": "Heavy",
//    "calls": [{"target": "cameraRig", "method": "CameraController.Confetti"}]}
struct FeedbackCue {
    std::string sound;    // a sound of sounds/; "" plays none
    float volume = 1.0f;  // 0..1
    engine::HapticStrength haptic = engine::HapticStrength::Light;
    std::vector<engine::MethodCall> calls;  // made in list order, after the sound and the tap

    // The sound is unheard while sound is off, the tap goes nowhere while vibration is off; the
    // calls are made either way.
    void Play() const;
};

}  // namespace Morvel::UI

template <>
struct engine::FieldTraits<Morvel::UI::FeedbackCue> {
    static void Read(const Json& j, Morvel::UI::FeedbackCue& v, LoadContext& ctx);
    static void Remap(Morvel::UI::FeedbackCue& v, const RemapTable& map);
};
