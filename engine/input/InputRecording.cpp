/*
 * Saves a run's input as lines of text and plays it back into a DeviceInput. On the way out, the
 * header and the frames pass through InputRecorder::Write, which feeds the file and a running
 * checksum together; Finish then adds the end line, without which playback refuses the file. On
 * the way in, Load sends the file through Read twice, first to check it and then to keep it, with
 * LineReader supplying the lines. Queue finally replays one stored frame through the same
 * injection calls that live input uses.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Screen.h"
#include "engine/storage/BoundedFile.h"

namespace engine {
namespace {

// Written as the first line and compared whole when reading, so changing it makes existing
// recordings unreadable.
constexpr std::string_view kMagic = "element-run input recording";
constexpr size_t kBufferSize = 64 * 1024;
constexpr char kHexDigits[] = "0123456789abcdef";

// Turns pairs of hex digits back into bytes: "4a" gives 4 * 16 + 10 = 74. Only lowercase digits
// are accepted, as WriteHex writes no others. An odd length or a bad digit clears `ok`, and the
// returned bytes are then not to be used. Empty input is valid and gives an empty string.
std::string HexDecode(std::string_view hex, bool& ok) {
    std::string bytes;
    ok = hex.size() % 2 == 0;
    auto nibble = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        ok = false;
        return 0;
    };
    for (size_t i = 0; ok && i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return bytes;
}

// The words of one line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    // Two spaces in a row or a space at the end produce an empty word, and an empty line gives one
    // empty word, so the result has at least one element. The views point into `line` and last
    // only as long as its text is unchanged.
    std::vector<std::string_view> words;
    size_t start = 0;
    // `<=` rather than `<` yields the empty word after a trailing space. A property with an empty
    // value is written that way and must still count as three words.
    while (start <= line.size()) {
        size_t space = line.find(' ', start);
        if (space == std::string_view::npos) space = line.size();
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// Copies `word` into `text` with its terminator, for the C parsers; false if it is empty or
// does not fit.
template <size_t N>
bool Terminated(std::string_view word, char (&text)[N]) {
    // One place is kept for the terminator, so the longest word accepted has N - 1 characters.
    if (word.empty() || word.size() >= N) return false;
    std::memcpy(text, word.data(), word.size());
    text[word.size()] = '\0';
    return true;
}

// Accepts a word only if strtof consumes all of it and the result is in range and finite, so
// "1.5x", "inf" and "nan" are refused.
bool ParseFloat(std::string_view word, float& out) {
    char text[33];
    if (!Terminated(word, text)) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text, &end);
    return end == text + word.size() && errno == 0 && std::isfinite(out);
}

// Accepts a base 10 number within `low` and `high`, both included. The buffer holds 20 characters,
// just enough for the smallest 64-bit value, -9223372036854775808.
bool ParseInt(std::string_view word, long long low, long long high, long long& out) {
    char text[21];
    if (!Terminated(word, text)) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so a leftover value
    // would look like a failure.
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return end == text + word.size() && errno == 0 && out >= low && out <= high;
}

}  // namespace

// ---- recording ----------------------------------------------------------------------------

InputRecorder::InputRecorder(std::FILE* file, std::filesystem::path path)
    : file_(file),
      path_(std::move(path)),
      buffer_(std::make_unique<char[]>(kBufferSize)),
      screenWidth_(Screen::Width()),
      screenHeight_(Screen::Height()) {
    // setvbuf has to come before the first write to the stream. The buffer must also outlive the
    // stream, which holds because the destructor's body closes the file before the members are
    // destroyed.
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

// Closes a recording that was not finished without adding an end line, so playback refuses it as
// truncated. After Finish the pointer is null and nothing is left to do.
InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::filesystem::path& file,
                                                     std::string_view contentFingerprint, const Properties& properties,
                                                     std::string& error) {
    // An existing file of this name is emptied. The "e" flag keeps the descriptor from being
    // inherited by programs started with exec.
    std::FILE* f = std::fopen(file.c_str(), "wbe");
    if (!f) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. From here on the recorder
    // owns the stream and closes it on every path.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(f, file));
    recorder->WriteLine("%.*s\n", static_cast<int>(kMagic.size()), kMagic.data());
    recorder->WriteLine("version %d\n", kInputRecordingVersion);
    recorder->WriteLine("content %.*s\n", static_cast<int>(contentFingerprint.size()), contentFingerprint.data());
    recorder->WriteLine("screen %d %d\n", recorder->screenWidth_, recorder->screenHeight_);
    for (const auto& [name, value] : properties) {
        // The name is written as it is and must not contain a space or a newline, because the
        // reader expects exactly three words. The value may hold any bytes, since it goes out as
        // hex.
        recorder->WriteLine("property %s ", name.c_str());
        recorder->WriteHex(value);
        recorder->Write("\n", 1);
    }
    return recorder;
}

// The checksum stays equal to the file's contents only while all lines before the end line are
// written here. A failed fwrite is not reported at this point: it leaves the stream's error flag
// set, which Finish checks.
void InputRecorder::Write(const char* bytes, size_t size) {
    checksum_.Add(bytes, size);
    std::fwrite(bytes, 1, size, file_);
}

// Formats into a fixed buffer so that no memory is allocated. A line is limited to 255 bytes
// including its newline, so data of unbounded length goes through WriteHex instead.
void InputRecorder::WriteLine(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, which can exceed what was stored,
    // hence the limit.
    if (n > 0) Write(line, std::min(static_cast<size_t>(n), sizeof line - 1));
}

// Converts in chunks of 64 input bytes, which fill the 128 characters exactly because two are
// added at a time. The last call to Write passes on the remainder, which may be empty.
void InputRecorder::WriteHex(std::string_view bytes) {
    char chunk[128];
    size_t used = 0;
    // Read as unsigned, since a negative char would give an index outside the digit table after
    // the shift.
    for (unsigned char c : bytes) {
        chunk[used++] = kHexDigits[c >> 4];
        chunk[used++] = kHexDigits[c & 15];
        if (used == sizeof chunk) {
            Write(chunk, used);
            used = 0;
        }
    }
    Write(chunk, used);
}

void InputRecorder::RecordFrame(float seconds, std::span<const DeviceInput::QueuedEvent> events,
                                std::string_view text) {
    // Frames that arrive after Finish are ignored.
    if (!file_) return;
    ++frames_;
    // The frame line must come first, because the reader attaches the lines after it to the latest
    // frame.
    WriteLine("frame %.9g\n", static_cast<double>(seconds));
    // Written only when the size differs from the last one recorded, starting with the header's.
    if (Screen::Width() != screenWidth_ || Screen::Height() != screenHeight_) {
        screenWidth_ = Screen::Width();
        screenHeight_ = Screen::Height();
        WriteLine("screen %d %d\n", screenWidth_, screenHeight_);
    }
    for (const DeviceInput::QueuedEvent& e : events) {
        const double x = e.position.x, y = e.position.y;
        switch (e.kind) {
            case DeviceInput::EventKind::MousePress: WriteLine("press %.9g %.9g\n", x, y); break;
            case DeviceInput::EventKind::MouseMove: WriteLine("move %.9g %.9g\n", x, y); break;
            case DeviceInput::EventKind::MouseRelease: WriteLine("release %.9g %.9g\n", x, y); break;
            case DeviceInput::EventKind::Finger:
                // The enum's numeric value goes into the file, as do the key codes below, so
                // renumbering either enum changes what existing recordings mean.
                WriteLine("touch %d %d %.9g %.9g\n", e.fingerId, static_cast<int>(e.phase), x, y);
                break;
            case DeviceInput::EventKind::KeyPress: WriteLine("keydown %d\n", static_cast<int>(e.key)); break;
            case DeviceInput::EventKind::KeyRelease: WriteLine("keyup %d\n", static_cast<int>(e.key)); break;
        }
    }
    if (!text.empty()) {
        Write("text ", 5);
        WriteHex(text);
        Write("\n", 1);
    }
}

// Can succeed only once, as the file is closed and the pointer cleared even when writing failed.
bool InputRecorder::Finish(std::string& error) {
    if (!file_) {
        error = path_.string() + ": the recording was already finished";
        return false;
    }
    // The end line is not part of the checksum it carries.
    char line[64];
    // The checksum is padded with zeros to 16 hex digits because the reader compares it as text,
    // not as a number.
    const int n = std::snprintf(line, sizeof line, "end %ld %016" PRIx64 "\n", frames_, checksum_.Value());
    std::fwrite(line, 1, static_cast<size_t>(n), file_);
    // Asked before fclose, after which the stream may no longer be used. fclose writes out what is
    // still buffered, so it can fail on its own and is checked too.
    const bool written = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written && closed) return true;
    error = "cannot write " + path_.string() + ": " + std::strerror(errno);
    return false;
}

// ---- playback -----------------------------------------------------------------------------

namespace {

// The lines of a file, read through a buffer of fixed size: a line longer than the longest a
// recording holds is reported rather than gathered, so a damaged file costs no memory.
class LineReader {
public:
    // The longest line: the saved record's property, hex of at most the preference file's limit.
    static constexpr size_t kMaxLine = 2 * (4u << 20) + 256;

    // The stream is borrowed: the caller opens and closes it. `limit` bounds the total bytes read,
    // not the length of a line.
    LineReader(std::FILE* in, std::uint64_t limit) : in_(in), limit_(limit) {}

    enum class Result { Line, End, TooLong, TooLarge, ReadError };
    // The next line, without its newline; `complete` is false for a last line with no newline.
    Result Next(std::string& line, bool& complete) {
        line.clear();
        for (;;) {
            // Refill only once the buffer is used up; a line that crosses the edge is gathered in
            // `line` over several rounds.
            if (position_ == filled_) {
                if (std::feof(in_) || std::ferror(in_)) break;
                filled_ = std::fread(buffer_, 1, sizeof buffer_, in_);
                position_ = 0;
                read_ += filled_;
                // Counts the bytes actually read, so a file that grows after it was opened is
                // still stopped at the limit.
                if (read_ > limit_) return Result::TooLarge;
                if (filled_ == 0) break;
            }
            const char* start = buffer_ + position_;
            const void* newline = std::memchr(start, '\n', filled_ - position_);
            const size_t take =
                newline ? static_cast<size_t>(static_cast<const char*>(newline) - start) : filled_ - position_;
            // Tested before appending, so `line` itself does not grow past the maximum.
            if (line.size() + take > kMaxLine) return Result::TooLong;
            line.append(start, take);
            position_ += take;
            if (newline) {
                ++position_;
                complete = true;
                return Result::Line;
            }
        }
        // After a read error the text gathered so far is dropped rather than passed off as a last
        // line.
        if (std::ferror(in_)) return Result::ReadError;
        complete = false;
        return line.empty() ? Result::End : Result::Line;
    }

private:
    std::FILE* in_;
    std::uint64_t limit_;
    std::uint64_t read_ = 0;
    // Part of the object, so a reader declared as a local variable takes this much stack.
    char buffer_[64 * 1024];
    // The bytes from position_ up to filled_ are read but not yet handed out.
    size_t position_ = 0;
    size_t filled_ = 0;
};

}  // namespace

std::optional<InputPlayback> InputPlayback::Load(const std::filesystem::path& file, std::string_view contentFingerprint,
                                                 std::string& error) {
    std::FILE* in = OpenBoundedFile(file, kMaxFileBytes, error);
    if (!in) return std::nullopt;
    InputPlayback playback;
    // A damaged, truncated or foreign file is refused by the first pass, which keeps nothing; the
    // second keeps what the first has checked (and checks it again, should the file have changed).
    bool ok = playback.Read(in, file, contentFingerprint, false, error);
    if (ok) {
        // rewind also clears the end-of-file flag, which would otherwise make the new LineReader
        // stop at once.
        std::rewind(in);
        // The first pass has already counted frames. Without a fresh object a recording of 120
        // frames would reach 240 in the second pass and fail against its end line.
        playback = InputPlayback();
        ok = playback.Read(in, file, contentFingerprint, true, error);
    }
    std::fclose(in);
    if (!ok) return std::nullopt;
    return playback;
}

// Takes the first three lines by position and the later ones by their first word, refusing the
// file at the first line that does not fit. Both passes run the same checks and count frames; only
// `keep` decides whether properties, frames, events and text are stored. On false, `error` is set
// and the object may be partly filled.
bool InputPlayback::Read(std::FILE* in, const std::filesystem::path& file, std::string_view contentFingerprint,
                         bool keep, std::string& error) {
    LineReader reader(in, kMaxFileBytes);
    Fnv1a checksum;
    std::string line;
    long lineNumber = 0;
    bool ended = false;
    bool complete = false;
    auto fail = [&](const std::string& why) {
        error = file.string() + ": line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    for (;;) {
        const LineReader::Result result = reader.Next(line, complete);
        if (result == LineReader::Result::End) break;
        // Raised before the checks below so that their messages name the line at fault, counting
        // from 1.
        ++lineNumber;
        if (result == LineReader::Result::TooLong) return fail("damaged: the line is longer than any recording has");
        if (result == LineReader::Result::TooLarge) {
            error = file.string() + " grew beyond " + ByteSize(kMaxFileBytes) + " while it was read";
            return false;
        }
        if (result == LineReader::Result::ReadError) {
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
            return false;
        }
        if (ended) return fail("text after the end line");
        // Every line the recorder writes ends in a newline: one without it was cut off.
        if (!complete) return fail("truncated: the file ends in the middle of a line");
        // The words are views into `line` and become invalid when the next line is read.
        const std::vector<std::string_view> w = Words(line);
        const std::string_view head = w[0];
        if (lineNumber == 1) {
            // Compared as a whole line, since the text itself contains spaces.
            if (line != kMagic) {
                error = file.string() + ": not an input recording";
                return false;
            }
        } else if (lineNumber == 2) {
            long long version = 0;
            if (head != "version" || w.size() != 2 || !ParseInt(w[1], 0, 1000000, version))
                return fail("expected the format version");
            if (version != kInputRecordingVersion)
                return fail("recorded in format version " + std::to_string(version) + "; this program reads version " +
                            std::to_string(kInputRecordingVersion));
        } else if (lineNumber == 3) {
            if (head != "content" || w.size() != 2) return fail("expected the content fingerprint");
            if (w[1] != contentFingerprint) {
                error = file.string() + ": recorded with other content (fingerprint " + std::string(w[1]) +
                        ", this content folder has " + std::string(contentFingerprint) +
                        "); it would not play the same run";
                return false;
            }
        } else if (head == "end") {
            long long frames = 0;
            if (w.size() != 3 || !ParseInt(w[1], 0, 1LL << 40, frames)) return fail("damaged end line");
            if (frames != frameCount_) return fail("damaged: the end line counts a different number of frames");
            if (w[2] != checksum.Hex()) return fail("damaged: the checksum does not match");
            ended = true;
            // Skips the checksum update at the bottom of the loop, as the end line is not covered
            // by it.
            continue;
        } else if (head == "screen" && w.size() == 3) {
            long long width = 0, height = 0;
            if (!ParseInt(w[1], 1, 65536, width) || !ParseInt(w[2], 1, 65536, height)) return fail("bad screen size");
            // Before the first frame this is the starting size, stored in both passes because the
            // frame check below depends on it. Later it belongs to the latest frame, where Queue
            // applies it.
            if (frameCount_ == 0) {
                screenWidth_ = static_cast<int>(width);
                screenHeight_ = static_cast<int>(height);
            } else if (keep) {
                frames_.back().screenWidth = static_cast<int>(width);
                frames_.back().screenHeight = static_cast<int>(height);
            }
        } else if (head == "property" && w.size() == 3 && frameCount_ == 0) {
            bool ok = false;
            std::string value = HexDecode(w[2], ok);
            if (!ok) return fail("damaged property");
            if (keep) properties_.emplace_back(std::string(w[1]), std::move(value));
        } else if (head == "frame" && w.size() == 2) {
            // Zero means that no screen line has been seen, since a parsed width is at least 1.
            if (screenWidth_ == 0) return fail("expected the screen size before the first frame");
            float seconds = 0;
            if (!ParseFloat(w[1], seconds) || seconds < 0) return fail("bad frame time");
            // Events of all frames lie in one list, and each frame notes where its own begin.
            // Frames with 2, 0 and 3 events start at 0, 2 and 2.
            if (keep) frames_.push_back({seconds, static_cast<std::uint32_t>(events_.size())});
            ++frameCount_;
        } else {
            // An event needs a frame to belong to; this also guarantees that frames_.back() below
            // has an element.
            if (frameCount_ == 0) return fail("unexpected line before the first frame");
            Event e{};
            long long number = 0;
            bool ok = true;
            if ((head == "press" || head == "move" || head == "release") && w.size() == 3) {
                e.kind = head == "press"  ? Event::Kind::Press
                         : head == "move" ? Event::Kind::Move
                                          : Event::Kind::Release;
                ok = ParseFloat(w[1], e.position.x) && ParseFloat(w[2], e.position.y);
            } else if (head == "touch" && w.size() == 5) {
                long long phase = 0;
                e.kind = Event::Kind::Touch;
                // The range check on the phase keeps the cast below within the values the format
                // allows.
                ok = ParseInt(w[1], INT32_MIN, INT32_MAX, number) && ParseInt(w[2], 0, 4, phase) &&
                     ParseFloat(w[3], e.position.x) && ParseFloat(w[4], e.position.y);
                e.fingerId = static_cast<int>(number);
                e.phase = static_cast<TouchPhase>(phase);
            } else if ((head == "keydown" || head == "keyup") && w.size() == 2) {
                e.kind = head == "keydown" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
                // Zero and Count are refused, which keeps the key inside the bitsets DeviceInput
                // indexes with it.
                ok = ParseInt(w[1], 1, static_cast<long long>(KeyCode::Count) - 1, number);
                e.key = static_cast<KeyCode>(number);
            } else if (head == "text" && w.size() == 2) {
                e.kind = Event::Kind::Text;
                const std::string text = HexDecode(w[1], ok);
                if (keep) {
                    // An offset is stored rather than a view because texts_ may move as it grows.
                    // "ab" followed by "c" gives start 0, size 2 and then start 2, size 1.
                    e.textStart = static_cast<std::uint32_t>(texts_.size());
                    e.textSize = static_cast<std::uint32_t>(text.size());
                    texts_ += text;
                }
            } else {
                return fail("damaged line");
            }
            if (!ok) return fail("damaged " + std::string(head) + " line");
            if (keep) {
                events_.push_back(e);
                ++frames_.back().eventCount;
            }
        }
        // Only the text without its newline is in `line`, so the newline is added back to match
        // the bytes the recorder summed.
        checksum.Add(line);
        checksum.Add("\n", 1);
    }
    // The file ended before all three fixed header lines were seen.
    if (lineNumber < 3) {
        error = file.string() + (lineNumber == 0 ? ": empty file" : ": not an input recording (truncated header)");
        return false;
    }
    if (!ended) {
        error = file.string() + ": truncated: the recording has no end line (the run that wrote it did not finish)";
        return false;
    }
    return true;
}

// Searches in file order, so the first of two properties with the same name wins.
std::string InputPlayback::Property(std::string_view name) const {
    for (const auto& [key, value] : properties_)
        if (key == name) return value;
    return {};
}

// Call this before the frame it feeds: the events wait in the input's queue until its next
// BeginFrame. An index outside the recording, negative ones included, makes at() throw
// std::out_of_range.
float InputPlayback::Queue(long index, DeviceInput& input) const {
    const Frame& frame = frames_.at(static_cast<size_t>(index));
    // Only changes during the run are applied here; the starting size is available from
    // ScreenWidth and ScreenHeight.
    if (frame.screenWidth > 0) Screen::SetSize(frame.screenWidth, frame.screenHeight);
    for (size_t i = frame.firstEvent; i < frame.firstEvent + frame.eventCount; ++i) {
        const Event& e = events_[i];
        switch (e.kind) {
            case Event::Kind::Press: input.PressPointer(e.position); break;
            case Event::Kind::Move: input.MovePointer(e.position); break;
            case Event::Kind::Release: input.ReleasePointer(e.position); break;
            case Event::Kind::Touch: input.QueueTouch(e.fingerId, e.phase, e.position); break;
            case Event::Kind::KeyDown: input.PressKey(e.key); break;
            case Event::Kind::KeyUp: input.ReleaseKey(e.key); break;
            case Event::Kind::Text: input.SetTextInput(std::string_view(texts_).substr(e.textStart, e.textSize)); break;
        }
    }
    return frame.seconds;
}

}  // namespace engine
