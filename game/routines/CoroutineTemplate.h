#pragma once
#include <cstddef>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "game/routines/CoroutineChainItem.h"
#include "game/routines/CoroutineItem.h"

namespace engine {
class Graphic;
}

// Ready-made timed routines run by a component: repeat an action, drive a value along a curve
// (with delay, ping-pong and repetition), scale a transform, fade a UI graphic. A routine runs its
// first step inside the call that starts it; waits use scaled time. Actions are kept in fixed
// storage (an action capturing more than kActionCapacity bytes does not compile), so starting
// these routines in steady play does not allocate.
class CoroutineTemplate {
public:
    class Settings {
    public:
        Settings() = default;
        Settings(bool invokeOnce, float delaySeconds, bool pingPongs, bool repeats, float intervalSeconds,
                 std::optional<engine::Curve> passCurve = std::nullopt);

        bool invokeOnceBeforeDelay = false;                       // deliver the start value once before the delay
        float delay = 0.0f;                                       // seconds before the first pass
        bool pingPong = false;                                    // run back to the start after reaching the end
        bool repeat = false;                                      // start the next pass after the interval
        float interval = 0.0f;                                    // seconds waited after each pass
        engine::Curve curve = engine::Curve::Linear(0, 0, 1, 1);  // maps a pass's progress to the delivered value
    };

    enum class Axis { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };

    static constexpr std::size_t kActionCapacity = 64;  // bytes an action's captures may take
    using Action = engine::InplaceFunction<void(), kActionCapacity>;
    using FloatAction = engine::InplaceFunction<void(float), kActionCapacity>;
    using VectorAction = engine::InplaceFunction<void(engine::Vector3), kActionCapacity>;
    using IndexAction = engine::InplaceFunction<void(int), kActionCapacity>;

    // value(x) = x on 0..1, held outside.
    static engine::Curve LinearCurve() { return engine::Curve::Linear(0, 0, 1, 1); }
    // value(x) = 3x^2 - 2x^3 on 0..1, held outside.
    static engine::Curve EaseInOutCurve() { return engine::Curve::EaseInOut(0, 0, 1, 1); }

    // Calls `action` once on the next frame (never in this one); not if `owner` goes first.
    static std::shared_ptr<CoroutineItem> DoAfterNextFrameCoroutine(engine::Component* owner, Action action);

    // action(0) at once, then action(i) every `interval` seconds until stopped.
    static std::shared_ptr<CoroutineItem> RepeatCoroutine(engine::Component* owner, float interval, IndexAction action);
    // action(0..repetitions-1), each one interval after the previous (the first one interval after
    // the start), then onEnd.
    static std::shared_ptr<CoroutineItem> RepeatCoroutine(engine::Component* owner, int repetitions, float interval,
                                                          IndexAction action, Action onEnd = {});

    static std::shared_ptr<CoroutineItem> LerpCoroutine(engine::Component* owner, float time, float from, float to,
                                                        FloatAction action, Action onEnd = {},
                                                        std::optional<Settings> settings = std::nullopt);
    static std::shared_ptr<CoroutineChainItem> LerpCoroutine(engine::Component* owner, bool chainHead, float time,
                                                             float from, float to, FloatAction action,
                                                             Action onEnd = {},
                                                             std::optional<Settings> settings = std::nullopt);
    static std::shared_ptr<CoroutineChainItem> LerpCoroutine(engine::Component* owner, bool chainHead, float time,
                                                             engine::Vector3 from, engine::Vector3 to,
                                                             VectorAction action, Action onEnd = {},
                                                             std::optional<Settings> settings = std::nullopt);

    // Scales `target` from its local scale at the call towards `to`, writing only the axes named.
    static std::shared_ptr<CoroutineItem> ScaleTo(engine::Component* owner, engine::Transform* target,
                                                  engine::Vector3 to, float time, Axis axis, Action onEnd = {},
                                                  std::optional<Settings> settings = std::nullopt);
    static std::shared_ptr<CoroutineChainItem> ScaleTo(engine::Component* owner, bool chainHead,
                                                       engine::Transform* target, engine::Vector3 to, float time,
                                                       Axis axis, Action onEnd = {},
                                                       std::optional<Settings> settings = std::nullopt);

    // Fades the graphic's alpha from its value at the call to `to`.
    static std::shared_ptr<CoroutineItem> ChangeAlpha(engine::Component* owner, float time, engine::Graphic* graphic,
                                                      float to, Action onEnd = {},
                                                      std::optional<Settings> settings = std::nullopt);

private:
    // The per-step action of the timed core: a caller's action together with what it lerps.
    using Step = engine::InplaceFunction<void(float), 2 * kActionCapacity>;

    // The timed core shared by every lerp, scale and fade.
    static engine::Routine BaseCor(float time, Step step, Action onEnd, Settings settings);
    static CoroutineItem::Body Timed(float time, Step step, Action onEnd, std::optional<Settings> settings);
    static Step ScaleStep(engine::Transform* target, engine::Vector3 to, Axis axis);
};
