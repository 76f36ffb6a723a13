/*
 * Opens a desktop or browser window with an OpenGL context, feeds its events to the runtime and
 * presents the frames the runtime draws. Open builds the window, context and renderer in that
 * order, and the destructor takes them down in reverse. A caller then either calls Step with its
 * own frame time, or calls Advance repeatedly between BeginRun and EndRun, where the performance
 * counter or a fixed time gives the frame's length. Both ways pump events before a frame and swap
 * the window after it.
 */
#include "engine/platform/SdlBackend.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInput.h"
#include "engine/platform/ProgramEnd.h"
#include "engine/render/GlApi.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/LogWindow.h"
#include "engine/ui/Font.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// The page's renderer, for its figures.
const engine::GlRenderer* pageRenderer = nullptr;
}  // namespace

// What the page's scene is drawn at and with, for the page and its tests: the render scale of
// the next frame (Module._er_render_scale()) and the last frame's draw calls
// (Module._er_draw_calls()); 0 before the window is open.
extern "C" EMSCRIPTEN_KEEPALIVE float er_render_scale() { return pageRenderer ? pageRenderer->Scale() : 0.0f; }
extern "C" EMSCRIPTEN_KEEPALIVE int er_draw_calls() { return pageRenderer ? pageRenderer->DrawCalls() : 0; }
#endif

namespace engine {
namespace {

// When the program started (as near as static initialisation gets), for the start-up figures.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// Shared by the whole process, so the start-up time is logged once even if a later run begins.
bool firstFrameDrawn = false;

long MillisecondsSinceStart() {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programStart).count());
}
// Letters, digits and F1 to F12 are mapped by their distance from the first of the range: SDLK_c
// is 2 past SDLK_a, so it gives KeyCode::A + 2. This relies on KeyCode listing those ranges
// without gaps, in the same order. Unlisted keys give None, which PumpEvents drops.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

#ifndef __EMSCRIPTEN__
// The version of the best context the driver gives without asking for a core profile.
std::string OfferedGlVersion() {
    // Clears the version and profile Open asked for; otherwise the probe would request the same
    // context that was just refused or found too old.
    SDL_GL_ResetAttributes();
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return "none";
    std::string version = "none";
    if (SDL_GLContext ctx = SDL_GL_CreateContext(probe)) {
        // The text belongs to the driver, so it is copied before the context is deleted.
        if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION))) version = text;
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(probe);
    return version;
}
#endif
}  // namespace

// Each failure returns null with `error` set to a message for the user. The steps depend on their
// order: SDL's video starts before the window, the context needs the window, and the renderer
// needs the context.
std::unique_ptr<SdlBackend> SdlBackend::Open(const Settings& settings, std::string& error) {
#ifndef __EMSCRIPTEN__
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play without a window";
        return nullptr;
    }
#endif
    // Both hints are set before the video subsystem starts. The second stops SDL from making mouse
    // events out of touches, so a finger is reported once, as a touch.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError() +
                "; run with --headless to play without a window";
        return nullptr;
    }
    // From here an early return runs the destructor, which frees whatever has been made so far and
    // shuts the two subsystems down. Members already released by hand must therefore be null.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL applies these attributes when it creates the window and context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifndef __EMSCRIPTEN__
    // The first frame's text needs the font's glyphs: they are baked while the window and its
    // context are made (most of that time is spent waiting for the display and the driver).
    Font::PreloadDefault();
#endif
    backend->window_ =
        SDL_CreateWindow("Element Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!backend->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    backend->context_ = SDL_GL_CreateContext(backend->window_);
#ifdef __EMSCRIPTEN__
    if (!backend->context_) {
        SDL_DestroyWindow(backend->window_);
        backend->window_ = nullptr;
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
#else
    // epoxy_gl_version gives ten times the major version plus the minor, so 3.3 is 33 and 4.6 is
    // 46. It asks the current context, which is why a missing context is tested first.
    if (!backend->context_ || epoxy_gl_version() < 33) {
        if (backend->context_) SDL_GL_DeleteContext(backend->context_);
        backend->context_ = nullptr;
        // The failed window goes before OfferedGlVersion opens its probe, and the null pointers
        // keep the destructor from freeing either object twice.
        SDL_DestroyWindow(backend->window_);
        backend->window_ = nullptr;
        error = "OpenGL 3.3 (core profile) is needed, but this system offers " + OfferedGlVersion() +
                "; update the graphics driver or run with --headless";
        return nullptr;
    }
#endif
    // The swap interval belongs to the current context, so it can be set only once that exists.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    try {
        // An exception from the renderer becomes an ordinary error return here; the destructor
        // then releases the context and window.
        backend->renderer_ = std::make_unique<GlRenderer>();
        backend->renderer_->SetRenderScale(settings.renderScale);
    } catch (const std::exception& e) {
        error = std::string("cannot set up drawing: ") + e.what();
        return nullptr;
    }
    backend->UpdateScreenSize();
#ifdef __EMSCRIPTEN__
    pageRenderer = backend->renderer_.get();
#endif
    return backend;
}

SdlBackend::~SdlBackend() {
#ifdef __EMSCRIPTEN__
    if (pageRenderer == renderer_.get()) pageRenderer = nullptr;
#endif
    // The runtime is not owned and may already be gone. Its address is compared with the current
    // runtime's before it is used, and the render system then drops its pointer to the renderer
    // about to be destroyed.
    if (attached_ && Runtime::Current() == attached_)
        if (RenderSystem* system = attached_->FindSystem<RenderSystem>()) system->SetRenderer(nullptr);
    // The renderer goes while its context still exists, and the context before its window.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Screen holds drawable pixels, which on a high-density display outnumber window units. The DPI is
// scaled by the same ratio: 1600 pixels across an 800-unit window turn a reported 96 into 192. If
// SDL knows no DPI, Screen keeps its earlier value.
void SdlBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Screen::SetSize(w, h);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi * (windowW > 0 ? static_cast<float>(w) / static_cast<float>(windowW) : 1.0f));
}

// Drawable pixels per window unit, for turning mouse positions into screen pixels; 1 when the
// window reports no width, which avoids a division by zero.
float SdlBackend::PixelScaleX() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(w) : 1.0f;
}

float SdlBackend::PixelScaleY() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(h) : 1.0f;
}

// Step calls this every frame, so a runtime that is already attached returns at once. The render
// system gets a plain pointer; this backend keeps ownership of the renderer.
void SdlBackend::Attach(Runtime& runtime) {
    if (attached_ == &runtime) return;
    attached_ = &runtime;
    runtime.GetSystem<RenderSystem>().SetRenderer(renderer_.get());
}

void SdlBackend::PumpEvents(Runtime& runtime) {
    DeviceInput& input = runtime.GetSystem<DeviceInput>();
    const float sx = PixelScaleX(), sy = PixelScaleY();
    auto pixel = [&](int x, int y) {
        // SDL counts y down from the top in window units, the game up from the bottom in pixels.
        // With a height of 1200 pixels and a scale of 2, a mouse y of 100 becomes 1200 - 200 =
        // 1000.
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            // Hiding sets two flags, but coming back clears only minimised_, so Advance can still
            // tell that time was lost. The return events ask for the window's real state, since
            // they alone don't prove it is no longer minimised.
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    minimised_ = hiddenSinceLastFrame_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                         e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    minimised_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PressPointer(pixel(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.ReleasePointer(pixel(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.MovePointer(pixel(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                // Finger positions are fractions of the window, so they scale by the screen size
                // directly, without the mouse's unit ratio. A y of 0.25 on a 1200-pixel height
                // becomes 900.
                const Vector2 p(e.tfinger.x * static_cast<float>(Screen::Width()),
                                (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height()));
                input.QueueTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                if (e.key.keysym.sym == SDLK_F2 && !e.key.repeat) {
                    LogWindow& log = runtime.GetSystem<LogWindow>();
                    log.SetVisible(!log.Visible());
                }
                // Auto-repeat is dropped, so a held key counts as one press. F2 and F11 also reach
                // the game as keys, after their window actions.
                if (!e.key.repeat)
                    if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) input.PressKey(k);
                break;
            case SDL_KEYUP:
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) input.ReleaseKey(k);
                break;
            case SDL_TEXTINPUT: input.SetTextInput(e.text.text); break;
            default: break;
        }
    }
    // Compared after the queue is drained, so SDL is told only when the wish for text input has
    // changed.
    if (input.TextInputWanted() != textInputOn_) {
        textInputOn_ = input.TextInputWanted();
        if (textInputOn_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Runs exactly one frame of the given length, without the pacing, frame limit or screenshot that
// Advance handles.
void SdlBackend::Step(Runtime& runtime, float seconds) {
    Attach(runtime);
    PumpEvents(runtime);
    runtime.Frame(seconds);
    SDL_GL_SwapWindow(window_);
}

// Must come before Advance, which uses attached_ unchecked. The clock starts here, so the first
// measured frame includes the time since this call. screenshotWritten_ starts true so that a run
// asking for no screenshot counts as a success.
void SdlBackend::BeginRun(Runtime& runtime, RunSettings settings) {
    Attach(runtime);
    run_ = std::move(settings);
    framesRun_ = 0;
    screenshotWritten_ = true;
    lastCounter_ = SDL_GetPerformanceCounter();
    loadedSinceLastFrame_.clear();
    sceneLoadedToken_ =
        runtime.Scenes().SceneLoaded.Subscribe([this](Scene& scene) { loadedSinceLastFrame_.push_back(scene.Path()); });
}

// Returns false to end the run; true means call again, even if no frame was run this time. The end
// conditions are tested before events are pumped, so a quit event read below takes effect on the
// next call.
bool SdlBackend::Advance() {
    Runtime& runtime = *attached_;
    if ((run_.frames > 0 && framesRun_ >= run_.frames) || runtime.quitRequested || Application::QuitRequested() ||
        EndSignalled())
        return false;
    PumpEvents(runtime);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    // Game time stands still while the window is minimised or the page hidden: no frames run
    // (a hidden page gets no animation frames at all), and the clock restarts on return.
    if (minimised_) {
#ifndef __EMSCRIPTEN__
        // Sleeps until an event arrives or 100 ms pass, instead of spinning. With a null pointer
        // the event stays queued for the next PumpEvents.
        SDL_WaitEventTimeout(nullptr, 100);
#endif
        return true;
    }
    // Without this restart, a window minimised for five minutes would hand the game one frame of
    // 300 seconds.
    if (hiddenSinceLastFrame_) {
        hiddenSinceLastFrame_ = false;
        lastCounter_ = now;
        return true;
    }
    // In the browser, a callback under three quarters of the target frame time is skipped: at a
    // target of 60 that is 12.5 ms. The skip leaves lastCounter_ alone, so the time carries over
    // to the next frame.
    const int target = Application::TargetFrameRate();
#ifndef __EMSCRIPTEN__
    if (target > 0 && run_.fixedFrameSeconds <= 0) {
        // At a target of 50 a frame should take 20 ms; if 5 ms have passed, this sleeps the other
        // 15. The counter is read again so that the frame's length includes the sleep.
        const double wanted = 1.0 / target;
        const double elapsed = static_cast<double>(now - lastCounter_) / frequency;
        if (elapsed < wanted) {
            SDL_Delay(static_cast<uint32_t>((wanted - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
#else
    // The page's animation frames pace the loop at the display's rate; on a display much faster
    // than the target rate, frames that come too early are skipped.
    if (target > 0 && run_.fixedFrameSeconds <= 0 &&
        static_cast<double>(now - lastCounter_) / frequency < 0.75 / target)
        return true;
#endif
    const float seconds = run_.fixedFrameSeconds > 0
                              ? run_.fixedFrameSeconds
                              : static_cast<float>(static_cast<double>(now - lastCounter_) / frequency);
    lastCounter_ = now;
    if (run_.beforeFrame) run_.beforeFrame(framesRun_);
    runtime.Frame(seconds);
    ++framesRun_;
    // framesRun_ is already raised, so a run of 3 frames is captured after its third; a run
    // without a limit never is. The pixels are read before the swap, which leaves the back buffer
    // undefined.
    if (!run_.screenshotFile.empty() && run_.frames > 0 && framesRun_ == run_.frames) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        renderer_->ReadPixels(pixels, w, h);
        if (!WritePng(run_.screenshotFile, w, h, pixels)) {
            Log::Error("cannot write the screenshot to " + run_.screenshotFile);
            screenshotWritten_ = false;
        }
    }
    SDL_GL_SwapWindow(window_);
    if (!firstFrameDrawn) {
        firstFrameDrawn = true;
        Log::Info("first frame drawn after " + std::to_string(MillisecondsSinceStart()) + " ms");
    }
    // Logged after the swap, so the time covers loading the scene and presenting its first frame.
    for (const std::string& path : loadedSinceLastFrame_)
        Log::Info("first frame with " + path + " drawn after " + std::to_string(MillisecondsSinceStart()) + " ms");
    loadedSinceLastFrame_.clear();
    return true;
}

// The SceneLoaded handler captures this backend, so it is removed when the run ends. Clearing the
// token makes a second call skip that step. The result is false only if writing the screenshot
// failed.
bool SdlBackend::EndRun() {
    if (attached_ && sceneLoadedToken_ != 0) attached_->Scenes().SceneLoaded.Unsubscribe(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    return screenshotWritten_;
}

}  // namespace engine
