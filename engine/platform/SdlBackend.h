#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlRenderer.h"

struct SDL_Window;

namespace engine {

class Runtime;

// The windowed platform: an SDL2 window ("Element Run", resizable, high-DPI aware, F11 for
// full screen, F2 for the log window) with an OpenGL 3.3 core context, events fed into the input system, the screen
// size kept in step with the drawable size, and a frame loop paced by vsync and
// Application::TargetFrameRate(). While the window is minimised no frames run, so game time
// stands still.
class SdlBackend {
public:
    struct Settings {
        int width = 450;
        int height = 800;
        bool vsync = true;
    };

    // Opens the window and its context; null with `error` set when that is impossible (no
    // display, no OpenGL 3.3).
    static std::unique_ptr<SdlBackend> Open(const Settings& settings, std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Runs frames until the game quits or the window closes, or `frames` frames have run (0:
    // no limit). With `fixedFrameSeconds` > 0 every frame lasts that long (repeatable runs);
    // otherwise frames take their real duration. With a screenshot file the last frame is
    // written there as PNG. Returns false when the screenshot could not be written. Logs at
    // information level when the program's first frame has been drawn, and the first frame drawn
    // with each scene loaded during the run, in milliseconds since the program started.
    bool Run(Runtime& runtime, long frames, float fixedFrameSeconds, const std::string& screenshotFile);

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
    bool textInputOn_ = false;
};

}  // namespace engine
