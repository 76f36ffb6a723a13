#pragma once
#include <cstdint>

namespace engine {

// Frame timing of the running engine. Inside a physics step DeltaTime() reads the fixed step,
// as game code written for either callback expects.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Scaled seconds since start-up (the fixed-step clock inside a physics step).
    static double Now();
    static double UnscaledNow();
    static uint64_t FrameCount();
    static bool InFixedStep();
};

// The state behind Time, owned by the runtime.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;

    // Starts a frame of the given real duration; returns the scaled time fed to the physics clock.
    void BeginFrame(float unscaledSeconds);
    // Takes one physics step off the accumulator when it holds one.
    bool TakeFixedStep();
};

class Application {
public:
    // Frames per second the windowed loop is capped at; -1 means uncapped (vsync only).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static void Quit();
    static bool QuitRequested();
};

}  // namespace engine
