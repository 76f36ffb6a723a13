#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlRenderer.h"

struct SDL_Window;

namespace engine {

class Runtime;

// The windowed platform: an SDL2 window ("Element Run", resizable, high-DPI aware, F11 for
// full screen, F2 for the log window) with an OpenGL 3.3 core context, events fed into the
// DeviceInput, the screen size kept in step with the drawable size, and frames paced by vsync
// and Application::TargetFrameRate(). In the browser the window is the page's canvas with a
// WebGL 2 context, and the browser paces the frames.
class SdlBackend {
public:
    struct Settings {
        int width = 450;
        int height = 800;
        bool vsync = true;
        float renderScale = 1.0f;  // the scene's resolution as a fraction of the window's; 0: automatic
    };

    // Opens the window and its context; null with `error` set when that is impossible (no
    // display, no OpenGL 3.3).
    static std::unique_ptr<SdlBackend> Open(const Settings& settings, std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // A run of frames: `frames` of them (0: until the game quits or the window closes). With
    // `fixedFrameSeconds` > 0 every frame lasts that long (repeatable runs); otherwise frames take
    // their real duration. With a screenshot file the last frame is written there as PNG.
    // `beforeFrame`, when set, runs before each frame with the frame's number from 0 (to inject
    // input).
    struct RunSettings {
        long frames = 0;
        float fixedFrameSeconds = 0.0f;
        std::string screenshotFile;
        std::function<void(long frame)> beforeFrame;
    };

    // Starts a run; its frames then go one by one through Advance (see FrameLoop.h), so the
    // browser's page can run them on its animation frames.
    void BeginRun(Runtime& runtime, RunSettings settings);
    // Handles pending events and runs the run's next frame, paced by vsync and
    // Application::TargetFrameRate(). While the window is minimised (or the page hidden) no
    // frames run, so game time stands still. False once the run is over. Logs at information
    // level when the program's first frame has been drawn, and the first frame drawn with each
    // scene loaded during the run, in milliseconds since the program started.
    bool Advance();
    // Ends the run; false when the screenshot could not be written.
    bool EndRun();

    // Handles pending events and runs one frame of `seconds`, then presents it.
    void Step(Runtime& runtime, float seconds);
    bool Minimised() const { return minimised_; }
    GlRenderer& Gl() { return *renderer_; }

private:
    SdlBackend() = default;
    void Attach(Runtime& runtime);
    void PumpEvents(Runtime& runtime);
    void UpdateScreenSize();
    float PixelScaleX() const;
    float PixelScaleY() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    Runtime* attached_ = nullptr;
    bool minimised_ = false;
    bool hiddenSinceLastFrame_ = false;
    bool textInputOn_ = false;

    // The run in progress.
    RunSettings run_;
    long framesRun_ = 0;
    uint64_t lastCounter_ = 0;
    bool screenshotWritten_ = true;
    std::vector<std::string> loadedSinceLastFrame_;
    unsigned long long sceneLoadedToken_ = 0;
};

}  // namespace engine
