/*
 * Advances the frame and physics clocks and answers time queries from them. BeginFrame adds scaled
 * time to the accumulator, and TakeFixedStep removes it one step at a time until it returns false.
 * The static accessors read the current runtime's clock, or a shared fallback when there is no
 * runtime.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState fallback;
TimeState& State() {
    Runtime* r = Runtime::Current();
    return r ? r->Clock() : fallback;
}
}  // namespace

void TimeState::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::max(0.0f, unscaledSeconds);
    unscaledDeltaTime = unscaledSeconds;
    unscaledTime += unscaledSeconds;
    // Capped before scaling: a 1 s frame with a cap of 1/3 and scale 2 gives about 0.67 s. The
    // unscaled clock keeps the full second.
    deltaTime = std::min(unscaledSeconds, maximumDeltaTime) * timeScale;
    time += deltaTime;
    accumulator += deltaTime;
    ++frameCount;
}

// With a step of 0.02, a frame of 0.05 s gives two steps and leaves 0.01 for the next frame. A
// step length of zero or less is refused, as it would never use up the accumulator.
bool TimeState::TakeFixedStep() {
    // A small tolerance keeps float frame times such as 1/50 from missing a step by rounding.
    if (fixedDeltaTime <= 0.0f || accumulator + 1e-7 < fixedDeltaTime) return false;
    // The tolerance can grant a step slightly early, so the remainder is kept from going below
    // zero.
    accumulator = std::max(0.0, accumulator - fixedDeltaTime);
    fixedTime += fixedDeltaTime;
    return true;
}

float Time::DeltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
// The lower bound keeps the step positive, which TakeFixedStep needs to grant any step.
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::MaximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { State().maximumDeltaTime = std::max(0.0001f, seconds); }
double Time::Now() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::UnscaledNow() { return State().unscaledTime; }
uint64_t Time::FrameCount() { return State().frameCount; }
bool Time::InFixedStep() { return State().inFixedStep; }

int Application::TargetFrameRate() {
    Runtime* r = Runtime::Current();
    return r ? r->targetFrameRate : -1;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    if (Runtime* r = Runtime::Current()) r->targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}
void Application::Quit() {
    if (Runtime* r = Runtime::Current()) r->quitRequested = true;
}
bool Application::QuitRequested() {
    Runtime* r = Runtime::Current();
    return r && r->quitRequested;
}

}  // namespace engine
