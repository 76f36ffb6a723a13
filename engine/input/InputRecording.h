#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fnv1a.h"
#include "engine/input/DeviceInput.h"

namespace engine {

// A run's input, frame by frame, in a line file:
//
//   element-run input recording
//   version 1
//   content <fingerprint of the content folder it was recorded with>
//   screen <width> <height>
//   property <name> <hex of the value>      (any number: what the program needs to set the run up)
//   frame <seconds>                         (one per frame, followed by the events queued for it)
//   press|move|release <x> <y>              (the mouse)
//   touch <fingerId> <phase 0..4> <x> <y>
//   keydown|keyup <KeyCode number>
//   text <hex of the UTF-8 bytes>
//   screen <width> <height>                 (the screen took this size before the frame)
//   end <frames> <checksum>                 (FNV-1a of every byte before this line)
//
// Positions and frame times are written with nine significant digits, so floats read back
// exactly. A file without its end line, or whose checksum, syntax or version does not match,
// is refused whole.
inline constexpr int kInputRecordingVersion = 1;

// Writes a recording while the device input feeds it (DeviceInput::SetRecorder). The file is
// written through a buffer of its own, so recording a frame does not allocate.
class InputRecorder {
public:
    using Properties = std::vector<std::pair<std::string, std::string>>;

    // Creates the file and writes its header; null with `error` set when it cannot be created.
    static std::unique_ptr<InputRecorder> Create(const std::filesystem::path& file, std::string_view contentFingerprint,
                                                 const Properties& properties, std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void RecordFrame(float seconds, std::span<const DeviceInput::QueuedEvent> events, std::string_view text);
    long Frames() const { return frames_; }

    // Writes the end line and closes the file. False with `error` set when anything could not
    // be written (the file is then incomplete and will be refused).
    bool Finish(std::string& error);

private:
    InputRecorder(std::FILE* file, std::filesystem::path path);
    void Write(const char* bytes, size_t size);
    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteHex(std::string_view bytes);

    std::FILE* file_;
    std::filesystem::path path_;
    std::unique_ptr<char[]> buffer_;
    Fnv1a checksum_;  // of every byte written so far
    long frames_ = 0;
    int screenWidth_;
    int screenHeight_;
};

// A recording read back and checked whole, played into an input system frame by frame.
class InputPlayback {
public:
    // The largest recording read: about seven hours of play with the mouse moving all along.
    static constexpr std::uint64_t kMaxFileBytes = 64u << 20;

    // Reads and checks the file: a regular file of at most kMaxFileBytes, version, syntax, end
    // line and checksum, and that it was recorded with the content whose fingerprint is
    // `contentFingerprint`. The file is checked as it streams, keeping nothing but the checksum,
    // and read again into memory only once it has passed. Nothing with `error` saying why.
    static std::optional<InputPlayback> Load(const std::filesystem::path& file, std::string_view contentFingerprint,
                                             std::string& error);

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // The value of a header property; empty when the recording has none.
    std::string Property(std::string_view name) const;

    long FrameCount() const { return frameCount_; }
    // Queues frame `index`'s events (and any screen size change) and returns its frame time,
    // the time to run the next frame with.
    float Queue(long index, DeviceInput& input) const;

private:
    struct Event {
        enum class Kind : std::uint8_t { Press, Move, Release, Touch, KeyDown, KeyUp, Text } kind;
        TouchPhase phase = TouchPhase::Began;
        KeyCode key = KeyCode::None;
        int fingerId = 0;
        Vector2 position;
        std::uint32_t textStart = 0;  // the typed text, in texts_
        std::uint32_t textSize = 0;
    };
    struct Frame {
        float seconds;
        std::uint32_t firstEvent;
        std::uint32_t eventCount = 0;
        int screenWidth = 0;  // 0: unchanged
        int screenHeight = 0;
    };

    // One pass over the file; `keep` stores the frames and events, else they are only checked.
    bool Read(std::FILE* in, const std::filesystem::path& file, std::string_view contentFingerprint, bool keep,
              std::string& error);

    int screenWidth_ = 0;
    int screenHeight_ = 0;
    long frameCount_ = 0;
    InputRecorder::Properties properties_;
    std::vector<Frame> frames_;
    std::vector<Event> events_;
    std::string texts_;
};

}  // namespace engine
