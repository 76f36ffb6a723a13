#pragma once
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputRecorder;
class Runtime;

// The input devices as the engine sees them: the pointer, touch, keyboard and text state of one
// frame, and the injection API that feeds it.
//
// Injection (the platform backend, tests and the bot all use it, so a scripted finger takes
// exactly the path a real one does): events are queued between frames and folded into the
// per-frame state at frame step 1 (BeginFrame), in the order they were queued. A press and a
// release queued for the same frame both show: the button reads "went down" and "went up" in
// that frame.
//
// Coordinates given to the injection calls are screen pixels with the origin at the BOTTOM
// LEFT, the convention of everything the engine reports. A backend whose window origin is top
// left converts with y' = Screen::Height() - y.
//
// The primary pointer: the left mouse button, or the first finger. A finger is also reported as
// mouse button 0 and as MousePosition; with no finger down, the mouse stands in as touch 0, so
// touch code works with a mouse. A backend should not also forward the mouse events its OS
// synthesises from touches (SDL: events whose `which` is SDL_TOUCH_MOUSEID).
class DeviceInput final : public EngineSystem {
public:
    static constexpr int kFrameOrder = 900;  // see EngineSystem
    static constexpr int kMaxTouches = 10;

    explicit DeviceInput(Runtime& runtime);

    // One injected event, as queued for the next frame.
    enum class EventKind { MousePress, MouseMove, MouseRelease, Finger, KeyPress, KeyRelease };
    struct QueuedEvent {
        EventKind kind;
        Vector2 position;
        int fingerId;
        TouchPhase phase;
        KeyCode key;
    };

    // ---- injection ----------------------------------------------------------------------
    // Left mouse button pressed / moved (pressed or not) / released at a position.
    void PressPointer(Vector2 position);
    void MovePointer(Vector2 position);
    void ReleasePointer(Vector2 position);
    // A finger event: Began when it touches, Moved while it moves, Ended when it lifts,
    // Canceled when the system takes it away. fingerId is any id stable while the finger is down.
    void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // UTF-8 text typed since the last frame (appended to what is already queued). Invalid
    // sequences are passed on as they are; text fields clean them up.
    void SetTextInput(std::string_view utf8);

    // Whether a text field wants typed text (the backend starts the platform's text input and
    // on-screen keyboard while this is true).
    bool TextInputWanted() const { return textInputWanted_; }
    void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }

    // While set, every frame's frame time, queued events and text go to the recorder at the
    // start of the frame, before they are applied (null: none). The recorder must outlive its use.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // ---- per-frame state (see Input for the meaning) ----------------------------------------
    void BeginFrame() override;

    bool MouseButtonDown() const { return mouseDown_; }
    bool MouseButton() const { return mouseHeld_ || mouseDown_; }
    bool MouseButtonUp() const { return mouseUp_; }
    Vector2 MousePosition() const { return mousePosition_; }
    int TouchCount() const { return touchCount_; }
    const Touch& GetTouch(int index) const;
    bool GetKey(KeyCode key) const { return keysHeld_[Index(key)] || keysDown_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return keysUp_[Index(key)]; }
    const std::string& InputString() const { return frameText_; }

private:
    struct Finger {
        Touch touch;
        Vector2 previousPosition;  // where it was at the start of this frame
        bool began = false;        // touched in this frame
        bool moved = false;        // moved in this frame
    };

    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    void Push(QueuedEvent event);
    void ApplyMouse(const QueuedEvent& e);
    void ApplyFinger(const QueuedEvent& e);
    Finger* FindFinger(int fingerId);
    void PublishPointer();

    Runtime& runtime_;
    InputRecorder* recorder_ = nullptr;
    std::vector<QueuedEvent> queue_;
    std::string queuedText_;
    std::string frameText_;

    // The physical mouse.
    bool mouseButtonHeld_ = false;
    bool mouseButtonDown_ = false;
    bool mouseButtonUp_ = false;
    Vector2 mouseButtonPosition_;
    Vector2 mousePreviousPosition_;  // at the start of this frame

    // Fingers down (or lifted this frame), in the order they touched.
    std::array<Finger, kMaxTouches> fingers_{};
    int fingerCount_ = 0;
    int primaryFinger_ = -1;  // fingerId of the finger that drives the primary pointer

    // What the frame reports.
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    bool mouseUp_ = false;
    Vector2 mousePosition_;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;

    std::bitset<static_cast<size_t>(KeyCode::Count)> keysHeld_, keysDown_, keysUp_;
    bool textInputWanted_ = false;
};

}  // namespace engine
