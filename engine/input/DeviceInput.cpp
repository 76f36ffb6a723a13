/*
 * Turns queued device events into the input state of one frame. The push methods just store events
 * and text; BeginFrame hands them to the recorder if there is one, clears last frame's down and up
 * flags, applies the queue in order and then calls PublishPointer. That builds the touch list and
 * a single primary pointer, fed by a finger or else by the mouse. Down and up flags last until the
 * next BeginFrame, so it has to run once per frame.
 */
#include "engine/input/DeviceInput.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"

namespace engine {

namespace {
// Reserved up front to spare allocations; a longer queue still grows and drops nothing.
constexpr size_t kQueueReserve = 256;
bool IsEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

DeviceInput::DeviceInput(Runtime& runtime) : runtime_(runtime) {
    queue_.reserve(kQueueReserve);
    queuedText_.reserve(64);
    frameText_.reserve(64);
}

void DeviceInput::Push(QueuedEvent event) { queue_.push_back(event); }

void DeviceInput::PressPointer(Vector2 position) {
    Push({EventKind::MousePress, position, 0, TouchPhase::Began, KeyCode::None});
}
void DeviceInput::MovePointer(Vector2 position) {
    Push({EventKind::MouseMove, position, 0, TouchPhase::Moved, KeyCode::None});
}
void DeviceInput::ReleasePointer(Vector2 position) {
    Push({EventKind::MouseRelease, position, 0, TouchPhase::Ended, KeyCode::None});
}
void DeviceInput::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Push({EventKind::Finger, position, fingerId, phase, KeyCode::None});
}
void DeviceInput::PressKey(KeyCode key) { Push({EventKind::KeyPress, {}, 0, TouchPhase::Began, key}); }
void DeviceInput::ReleaseKey(KeyCode key) { Push({EventKind::KeyRelease, {}, 0, TouchPhase::Ended, key}); }
void DeviceInput::SetTextInput(std::string_view utf8) { queuedText_.append(utf8); }

// An index out of range yields a shared idle touch. The slots are refilled each frame, so copy a
// touch to keep it.
const Touch& DeviceInput::GetTouch(int index) const {
    static const Touch idle{};
    return index >= 0 && index < touchCount_ ? touches_[static_cast<size_t>(index)] : idle;
}

// Also finds a finger that lifted this frame, as its slot is freed in the next BeginFrame.
DeviceInput::Finger* DeviceInput::FindFinger(int fingerId) {
    for (int i = 0; i < fingerCount_; ++i)
        if (fingers_[static_cast<size_t>(i)].touch.fingerId == fingerId) return &fingers_[static_cast<size_t>(i)];
    return nullptr;
}

void DeviceInput::BeginFrame() {
    if (recorder_) recorder_->RecordFrame(runtime_.Clock().unscaledDeltaTime, queue_, queuedText_);
    // Fingers lifted last frame are gone; the rest start the frame stationary.
    int kept = 0;
    // Compacts in place: kept is at most i, so no unread slot is overwritten. If A lifted and B is
    // still down, B moves to slot 0 and the count drops to 1.
    for (int i = 0; i < fingerCount_; ++i) {
        Finger& f = fingers_[static_cast<size_t>(i)];
        if (IsEnd(f.touch.phase)) continue;
        f.previousPosition = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
        f.began = f.moved = false;
        fingers_[static_cast<size_t>(kept++)] = f;
    }
    fingerCount_ = kept;
    // Another finger still down does not take over as primary; the next one to touch does.
    if (primaryFinger_ >= 0 && !FindFinger(primaryFinger_)) primaryFinger_ = -1;

    mouseButtonDown_ = mouseButtonUp_ = false;
    mousePreviousPosition_ = mouseButtonPosition_;
    keysDown_.reset();
    keysUp_.reset();

    mouseDown_ = mouseUp_ = false;
    for (const QueuedEvent& e : queue_) {
        switch (e.kind) {
            case EventKind::MousePress:
            case EventKind::MouseMove:
            case EventKind::MouseRelease: ApplyMouse(e); break;
            case EventKind::Finger: ApplyFinger(e); break;
            case EventKind::KeyPress:
                // A repeated press of a held key sets no new down flag. A press and release in one
                // frame sets both flags and leaves the key not held.
                if (!keysHeld_[Index(e.key)]) keysDown_[Index(e.key)] = true;
                keysHeld_[Index(e.key)] = true;
                break;
            case EventKind::KeyRelease:
                if (keysHeld_[Index(e.key)]) keysUp_[Index(e.key)] = true;
                keysHeld_[Index(e.key)] = false;
                break;
        }
    }
    queue_.clear();
    // Swapping reuses both buffers; the clear after it drops the text of the frame before.
    frameText_.swap(queuedText_);
    queuedText_.clear();
    PublishPointer();
}

void DeviceInput::ApplyMouse(const QueuedEvent& e) {
    mouseButtonPosition_ = e.position;
    if (e.kind == EventKind::MousePress && !mouseButtonHeld_) {
        mouseButtonHeld_ = true;
        mouseButtonDown_ = true;
    } else if (e.kind == EventKind::MouseRelease && mouseButtonHeld_) {
        mouseButtonHeld_ = false;
        mouseButtonUp_ = true;
    }
}

void DeviceInput::ApplyFinger(const QueuedEvent& e) {
    Finger* f = FindFinger(e.fingerId);
    if (e.phase == TouchPhase::Began) {
        if (f && !IsEnd(f->touch.phase)) return;  // already down: a duplicate
        if (!f) {
            // A finger dropped here has its later moves and lift ignored too. Lifted fingers count
            // towards the limit until the next frame.
            if (fingerCount_ == kMaxTouches) return;  // more fingers than reported
            f = &fingers_[static_cast<size_t>(fingerCount_++)];
        }
        // A finger that lifted and touched again within one frame counts as a new touch.
        *f = Finger{Touch{e.fingerId, e.position, {}, TouchPhase::Began}, e.position, true, false};
        if (primaryFinger_ < 0) {
            primaryFinger_ = e.fingerId;
            mouseDown_ = true;
        }
        return;
    }
    if (!f || IsEnd(f->touch.phase)) return;  // never went down: nothing to move or lift
    f->touch.position = e.position;
    if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
        // A touch keeps Began through its first frame but still gets its movement: down at x 10
        // and moved to 14 publishes Began with a delta of 4.
        if (!f->began) f->touch.phase = TouchPhase::Moved;
        f->moved = true;
    } else {
        // A tap within one frame is listed as Ended, without a Began.
        f->touch.phase = e.phase;
        if (e.fingerId == primaryFinger_) mouseUp_ = true;
    }
}

void DeviceInput::PublishPointer() {
    touchCount_ = 0;
    for (int i = 0; i < fingerCount_; ++i) {
        Finger& f = fingers_[static_cast<size_t>(i)];
        Touch t = f.touch;
        t.deltaPosition = f.touch.position - f.previousPosition;
        // A finger that moved and came back within the frame has a zero delta.
        if (t.phase == TouchPhase::Moved && t.deltaPosition.SqrMagnitude() == 0) t.phase = TouchPhase::Stationary;
        touches_[static_cast<size_t>(touchCount_++)] = t;
    }

    // A primary finger that lifted this frame is still found, so its last position is published
    // with mouseHeld_ false.
    if (const Finger* primary = primaryFinger_ >= 0 ? FindFinger(primaryFinger_) : nullptr) {
        // The first finger is the primary pointer (mouseDown_ / mouseUp_ were set while applying).
        mousePosition_ = primary->touch.position;
        mouseHeld_ = !IsEnd(primary->touch.phase);
        return;
    }
    // No finger: the mouse is the primary pointer, and stands in as touch 0 while pressed.
    mouseDown_ = mouseDown_ || mouseButtonDown_;
    mouseUp_ = mouseUp_ || mouseButtonUp_;
    mouseHeld_ = mouseButtonHeld_;
    mousePosition_ = mouseButtonPosition_;
    if (touchCount_ == 0 && (mouseButtonHeld_ || mouseButtonDown_ || mouseButtonUp_)) {
        Touch t{0, mouseButtonPosition_, mouseButtonPosition_ - mousePreviousPosition_, TouchPhase::Stationary};
        if (mouseButtonDown_) {
            // A press and release in one frame leaves the button up, so the click shows as Ended;
            // a release and new press leaves it held and shows as Began.
            t.phase = mouseButtonHeld_ ? TouchPhase::Began : TouchPhase::Ended;
            t.deltaPosition = {};
        } else if (mouseButtonUp_) {
            t.phase = TouchPhase::Ended;
        } else if (t.deltaPosition.SqrMagnitude() > 0) {
            t.phase = TouchPhase::Moved;
        }
        touches_[0] = t;
        touchCount_ = 1;
    }
}

}  // namespace engine
