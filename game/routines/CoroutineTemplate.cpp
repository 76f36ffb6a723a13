/*
 * Turns caller actions into routines run by an owner component. The lerp, scale and fade helpers
 * wrap the action and its end points in a step taking one float, Timed packs that step with the
 * settings into a body factory, and BaseCor drives it frame by frame. Scales and fades read their
 * start value when the helper is called, not when the routine starts, which matters for a chain
 * link that begins later.
 */
#include "game/routines/CoroutineTemplate.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

CoroutineTemplate::Settings::Settings(bool invokeOnce, float delaySeconds, bool pingPongs, bool repeats,
                                      float intervalSeconds, std::optional<engine::Curve> passCurve)
    : invokeOnceBeforeDelay(invokeOnce),
      delay(delaySeconds),
      pingPong(pingPongs),
      repeat(repeats),
      interval(intervalSeconds),
      curve(passCurve ? *passCurve : LinearCurve()) {}

namespace {
// The action is taken by value so that it lives in the coroutine's own frame; a reference into the
// item's body could dangle after the first wait.
engine::Routine AfterNextFrame(CoroutineTemplate::Action action) {
    co_await engine::NextFrame{};
    action();
}

engine::Routine RepeatForever(float interval, CoroutineTemplate::IndexAction action) {
    for (int i = 0;; ++i) {
        action(i);
        co_await engine::WaitForSeconds{interval};
    }
}

engine::Routine RepeatCounted(int repetitions, float interval, CoroutineTemplate::IndexAction action,
                              CoroutineTemplate::Action onEnd) {
    // Waiting comes first, so 3 repetitions at 0.5 s fire at about 0.5, 1.0 and 1.5 s. A count of
    // zero or less goes straight to onEnd.
    for (int i = 0; i < repetitions; ++i) {
        co_await engine::WaitForSeconds{interval};
        action(i);
    }
    if (onEnd) onEnd();
}
}  // namespace

std::shared_ptr<CoroutineItem> CoroutineTemplate::DoAfterNextFrameCoroutine(engine::Component* owner, Action action) {
    return CoroutineItem::Create(
        owner, [action = std::move(action)] { return AfterNextFrame(action); }, true);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::RepeatCoroutine(engine::Component* owner, float interval,
                                                                  IndexAction action) {
    return CoroutineItem::Create(
        owner, [interval, action = std::move(action)] { return RepeatForever(interval, action); }, true);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::RepeatCoroutine(engine::Component* owner, int repetitions,
                                                                  float interval, IndexAction action, Action onEnd) {
    return CoroutineItem::Create(
        owner,
        [repetitions, interval, action = std::move(action), onEnd = std::move(onEnd)] {
            return RepeatCounted(repetitions, interval, action, onEnd);
        },
        true);
}

engine::Routine CoroutineTemplate::BaseCor(float time, Step step, Action onEnd, Settings s) {
    // Capturing by reference holds across the waits because step and s are parameters, kept in
    // this coroutine's frame until it ends.
    auto deliver = [&](float x) {
        if (step) step(s.curve.Evaluate(x));
    };
    if (s.delay > 0.0f) {
        if (s.invokeOnceBeforeDelay) deliver(0.0f);
        co_await engine::WaitForSeconds{s.delay};
    }
    while (true) {
        float t = 0.0f;
        // With a time of 1 s and frames of 0.4 s the progress delivered is 0, 0.4 and 0.8; t then
        // reaches 1.2 and the exact end value is delivered after the loop. A time of zero or less
        // skips the loop, so the division never meets a zero.
        while (t < time) {
            deliver(t / time);
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
        }
        if (!s.pingPong) {
            deliver(1.0f);
        } else {
            // Going back starts from exactly time, not from the overshot t, so the first delivery
            // here is progress 1 and the turning point needs no delivery of its own. A full pass
            // thus lasts about twice the given time.
            t = time;
            while (t > 0.0f) {
                deliver(t / time);
                co_await engine::NextFrame{};
                t -= engine::Time::DeltaTime();
            }
            deliver(0.0f);
        }
        // This runs once per pass, after the final value and before the interval, so a repeating
        // routine calls it again and again. The interval is waited even after the last pass, which
        // also holds back a following chain link.
        if (onEnd) onEnd();
        co_await engine::WaitForSeconds{s.interval};
        if (!s.repeat) break;
    }
}

CoroutineItem::Body CoroutineTemplate::Timed(float time, Step step, Action onEnd, std::optional<Settings> settings) {
    // BaseCor receives copies of the captures, so the factory stays intact for another start or
    // for a chain link copied from the item.
    return [time, step = std::move(step), onEnd = std::move(onEnd), s = settings.value_or(Settings())] {
        return BaseCor(time, step, onEnd, s);
    };
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::LerpCoroutine(engine::Component* owner, float time, float from,
                                                                float to, FloatAction action, Action onEnd,
                                                                std::optional<Settings> settings) {
    // The curve's output is not clamped here: going from 10 to 20, a value of 1.1 gives 21.
    Step step = [from, to, action = std::move(action)](float v) { action(from + (to - from) * v); };
    return CoroutineItem::Create(owner, Timed(time, std::move(step), std::move(onEnd), settings), true);
}

std::shared_ptr<CoroutineChainItem> CoroutineTemplate::LerpCoroutine(engine::Component* owner, bool chainHead,
                                                                     float time, float from, float to,
                                                                     FloatAction action, Action onEnd,
                                                                     std::optional<Settings> settings) {
    Step step = [from, to, action = std::move(action)](float v) { action(from + (to - from) * v); };
    return CoroutineChainItem::Create(owner, Timed(time, std::move(step), std::move(onEnd), settings), chainHead);
}

std::shared_ptr<CoroutineChainItem> CoroutineTemplate::LerpCoroutine(engine::Component* owner, bool chainHead,
                                                                     float time, engine::Vector3 from,
                                                                     engine::Vector3 to, VectorAction action,
                                                                     Action onEnd, std::optional<Settings> settings) {
    Step step = [from, to, action = std::move(action)](float v) { action(from + (to - from) * v); };
    return CoroutineChainItem::Create(owner, Timed(time, std::move(step), std::move(onEnd), settings), chainHead);
}

CoroutineTemplate::Step CoroutineTemplate::ScaleStep(engine::Transform* target, engine::Vector3 to, Axis axis) {
    // The reference is checked on every step, so once the target is gone the steps do nothing
    // while the routine still runs on to onEnd.
    engine::Ref<engine::Transform> ref(target);
    const engine::Vector3 from = target ? target->LocalScale() : engine::Vector3{};
    return [ref, from, to, axis](float v) {
        engine::Transform* t = ref.Get();
        if (!t) return;
        const engine::Vector3 lerped = from + (to - from) * v;
        // Reading the current scale back lets the axes that are not named keep what other code has
        // written to them meanwhile.
        engine::Vector3 scale = t->LocalScale();
        // The Axis values are plain numbers, not bit flags (XY is 3, XZ is 4), so each axis has to
        // list the names that include it.
        const bool x = axis == Axis::X || axis == Axis::XY || axis == Axis::XZ || axis == Axis::ALL;
        const bool y = axis == Axis::Y || axis == Axis::XY || axis == Axis::YZ || axis == Axis::ALL;
        const bool z = axis == Axis::Z || axis == Axis::XZ || axis == Axis::YZ || axis == Axis::ALL;
        if (x) scale.x = lerped.x;
        if (y) scale.y = lerped.y;
        if (z) scale.z = lerped.z;
        t->SetLocalScale(scale);
    };
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::ScaleTo(engine::Component* owner, engine::Transform* target,
                                                          engine::Vector3 to, float time, Axis axis, Action onEnd,
                                                          std::optional<Settings> settings) {
    return CoroutineItem::Create(owner, Timed(time, ScaleStep(target, to, axis), std::move(onEnd), settings), true);
}

std::shared_ptr<CoroutineChainItem> CoroutineTemplate::ScaleTo(engine::Component* owner, bool chainHead,
                                                               engine::Transform* target, engine::Vector3 to,
                                                               float time, Axis axis, Action onEnd,
                                                               std::optional<Settings> settings) {
    return CoroutineChainItem::Create(owner, Timed(time, ScaleStep(target, to, axis), std::move(onEnd), settings),
                                      chainHead);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::ChangeAlpha(engine::Component* owner, float time,
                                                              engine::Graphic* graphic, float to, Action onEnd,
                                                              std::optional<Settings> settings) {
    engine::Ref<engine::Graphic> ref(graphic);
    // The whole colour is captured, so a colour set elsewhere during the fade is overwritten by
    // the next step.
    const engine::Color from = graphic ? graphic->GetColor() : engine::Color{};
    engine::Color target = from;
    target.a = to;
    Step step = [ref, from, target](float v) {
        if (engine::Graphic* g = ref.Get()) g->SetColor(engine::Color::LerpUnclamped(from, target, v));
    };
    return CoroutineItem::Create(owner, Timed(time, std::move(step), std::move(onEnd), settings), true);
}
