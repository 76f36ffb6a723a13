/*
 * These tests record input while a runtime steps through frames, play the file into a fresh
 * runtime and require the same result in every frame. A recorder is attached to the input system,
 * which is then fed before each frame; playback queues a frame's events and returns the time that
 * frame must last. Floats are compared exactly, since a small error in one frame would grow over a
 * run. Other tests check that damaged files are refused and that the content fingerprint, which
 * ties a recording to its content, reacts to each kind of change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ContentFingerprint.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::DeviceInput;
using engine::InputPlayback;
using engine::InputRecorder;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

using testing_support::ReadFile;

// What a frame's input looks like to game code.
struct InputState {
    // The order of these members is the order in which Of fills them, so a new one must be added
    // at the same place in both.
    bool down, held, up;
    Vector2 pointer;
    int touches;
    Vector2 touch0;
    TouchPhase phase0;
    Vector2 touch1;
    bool space, spaceDown, spaceUp;
    std::string text;

    // Reads the first two touch slots even when fewer touches exist; the count, compared as well,
    // tells an unused slot from a real touch.
    static InputState Of(const DeviceInput& input) {
        return {input.MouseButtonDown(),
                input.MouseButton(),
                input.MouseButtonUp(),
                input.MousePosition(),
                input.TouchCount(),
                input.GetTouch(0).position,
                input.GetTouch(0).phase,
                input.GetTouch(1).position,
                input.GetKey(KeyCode::Space),
                input.GetKeyDown(KeyCode::Space),
                input.GetKeyUp(KeyCode::Space),
                input.InputString()};
    }
    // Compares every member, with floats matched exactly.
    bool operator==(const InputState&) const = default;
};

// A few frames of every kind of input, with frame times that differ, fed to `input` before
// frame `frame`. Positions are floats that a short decimal form would not keep exactly.
void Script(int frame, DeviceInput& input) {
    switch (frame) {
        case 1: input.PressPointer({0.1f, 799.9f}); break;
        case 2: input.MovePointer({1.0f / 3.0f, -3.3e-5f}); break;
        case 3:
            input.ReleasePointer({2.0f / 7.0f, 400.0f});
            input.PressKey(KeyCode::Space);
            // Letters of two bytes each and a line break, which a recording made of text lines
            // must carry without splitting the line.
            input.SetTextInput("d\xC3\xA9j\xC3\xA0 vu\n");
            break;
        case 4:
            // Two fingers at once, one with a negative id, so ids can't be taken for small
            // indices.
            input.QueueTouch(7, TouchPhase::Began, {10.25f, 20.5f});
            input.QueueTouch(-3, TouchPhase::Began, {300.0f, 100.0f});
            input.ReleaseKey(KeyCode::Space);
            break;
        case 5: input.QueueTouch(7, TouchPhase::Moved, {11.125f, 19.0f}); break;
        case 6:
            input.QueueTouch(7, TouchPhase::Ended, {11.125f, 19.0f});
            // The two touches end in the same frame but with different phases, and both must
            // survive.
            input.QueueTouch(-3, TouchPhase::Canceled, {300.0f, 100.0f});
            // A change of screen size in mid-run belongs to the recording just as the touches do.
            engine::Screen::SetSize(720, 1280);
            break;
        default: break;
    }
}
float FrameSeconds(int frame) {
    // Every third frame lasts 0.02 s; the others grow slightly, about 0.01677 s for frame 1 and
    // 0.01687 s for frame 2, so a time played in the wrong frame is noticed.
    return frame % 3 == 0 ? 1.0f / 50.0f : 1.0f / 60.0f + 1e-4f * static_cast<float>(frame);
}
// Two more than the last scripted event, so quiet frames are recorded too.
constexpr int kScriptFrames = 8;

class InputRecordingTest : public ::testing::Test {
protected:
    // The screen size is static and would otherwise carry frame 6's change into the next test.
    void TearDown() override { engine::Screen::SetSize(450, 800); }

    // Records the script into `file`, returning the input state of every frame.
    std::vector<InputState> Record(const std::filesystem::path& path) {
        // Set before the recorder is created, because the recording keeps the size it starts with.
        engine::Screen::SetSize(450, 800);
        engine::Runtime runtime;
        DeviceInput& input = runtime.GetSystem<DeviceInput>();
        std::string error;
        std::unique_ptr<InputRecorder> recorder =
            InputRecorder::Create(path, "cafe0123", {{"scene", "demo"}, {"empty", ""}}, error);
        EXPECT_NE(recorder, nullptr) << error;
        // The ASSERT macros can't be used in a function that returns a value, so the failure is
        // noted above and the function leaves here.
        if (!recorder) return {};
        input.SetRecorder(recorder.get());
        std::vector<InputState> states;
        for (int frame = 1; frame <= kScriptFrames; ++frame) {
            Script(frame, input);
            runtime.Frame(FrameSeconds(frame));
            // Taken after the frame has run, when the queued events have become the state that
            // game code sees.
            states.push_back(InputState::Of(input));
        }
        // Must come before the file is loaded: a recording without its end line is refused as
        // truncated.
        EXPECT_TRUE(recorder->Finish(error)) << error;
        return states;
    }

    testing_support::TempDir folder;
};

TEST_F(InputRecordingTest, APlayedRecordingGivesEveryFrameTheInputAndFrameTimeItWasRecordedWith) {
    const auto file = folder.Path() / "run.rec";
    const std::vector<InputState> recorded = Record(file);

    std::string error;
    // The fingerprint must equal the one given at recording, or loading fails.
    std::optional<InputPlayback> playback = InputPlayback::Load(file, "cafe0123", error);
    ASSERT_TRUE(playback) << error;
    EXPECT_EQ(playback->Property("scene"), "demo");
    EXPECT_EQ(playback->Property("empty"), "");
    EXPECT_EQ(playback->ScreenWidth(), 450);
    EXPECT_EQ(playback->ScreenHeight(), 800);
    ASSERT_EQ(playback->FrameCount(), kScriptFrames);

    // Playback doesn't start from the right size by itself; the caller applies the recorded one
    // before the first frame.
    engine::Screen::SetSize(playback->ScreenWidth(), playback->ScreenHeight());
    engine::Runtime runtime;
    DeviceInput& input = runtime.GetSystem<DeviceInput>();
    for (int frame = 1; frame <= kScriptFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Playback counts frames from 0 and the script from 1, so frame 1 is index 0.
        const float seconds = playback->Queue(frame - 1, input);
        EXPECT_EQ(seconds, FrameSeconds(frame));
        runtime.Frame(seconds);
        EXPECT_TRUE(InputState::Of(input) == recorded[static_cast<size_t>(frame - 1)]);
        // Already part of the comparison above, but checked alone so that a failure prints both
        // texts.
        EXPECT_EQ(input.InputString(), recorded[static_cast<size_t>(frame - 1)].text);
        EXPECT_EQ(engine::Screen::Width(), frame >= 6 ? 720 : 450) << "the screen size changes where it did";
    }
}

TEST_F(InputRecordingTest, ADamagedTruncatedOrForeignRecordingIsRefusedWhole) {
    const auto file = folder.Path() / "run.rec";
    Record(file);
    const std::string good = ReadFile(file);
    // Searched from the back, as the end line is the last one.
    const size_t endLine = good.rfind("end ");
    const size_t firstTouch = good.find("touch 7 0 ");
    // The cuts below are computed from both positions, so they would mean nothing if either text
    // were absent.
    ASSERT_NE(endLine, std::string::npos);
    ASSERT_NE(firstTouch, std::string::npos);
    // Changes the first match only. If the text isn't found, replace throws, so a changed file
    // format can't turn a case into an unchanged copy.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        // What the reader expects, not what the file holds: the "other content" case loads an
        // intact file with a different value.
        std::string fingerprint;
        const char* reason;  // a word the refusal gives
    };
    // The reasons show the order of the checks. An altered line that still parses is caught by the
    // checksum, while a line that can't be parsed, or another version, is named as such although
    // the checksum would differ too. The cut at firstTouch + 8 leaves just "touch 7 " of that
    // line.
    const Case cases[] = {
        {"cut inside the header", good.substr(0, 40), "cafe0123", "truncated"},
        {"cut between two frames", good.substr(0, good.find("frame", firstTouch)), "cafe0123", "truncated"},
        {"cut inside an event line", good.substr(0, firstTouch + 8), "cafe0123", "truncated"},
        {"cut before the end line", good.substr(0, endLine), "cafe0123", "truncated"},
        {"cut inside the end line", good.substr(0, endLine + 7), "cafe0123", "truncated"},
        {"a position changed", replaced("touch 7 0 10.25", "touch 7 0 10.26"), "cafe0123", "checksum"},
        {"a frame time changed", replaced("\nframe 0.0", "\nframe 0.1"), "cafe0123", "checksum"},
        {"a line lost", replaced("keyup 41\n", ""), "cafe0123", "checksum"},
        {"a line that means nothing", replaced("keyup 41\n", "jump 3\n"), "cafe0123", "damaged"},
        {"a touch phase out of range", replaced("touch 7 0 ", "touch 7 9 "), "cafe0123", "damaged"},
        {"text after the end", good + "frame 0.1\n", "cafe0123", "after the end"},
        {"a later format", replaced("version 1\n", "version 2\n"), "cafe0123", "version 2"},
        {"other content", good, "cafe0124", "other content"},
        {"not a recording", "{\"objects\": []}\n", "cafe0123", "not an input recording"},
        {"an empty file", "", "cafe0123", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto damaged = folder.Write("damaged.rec", c.text);
        std::string error;
        EXPECT_FALSE(InputPlayback::Load(damaged, c.fingerprint, error));
        // Looks for the case's own reason, so a file refused for some other cause still fails the
        // test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // The intact file still loads, which shows that the refusals came from the damage and not from
    // the setup.
    EXPECT_TRUE(InputPlayback::Load(file, "cafe0123", error)) << error;
    EXPECT_FALSE(InputPlayback::Load(folder.Path() / "missing.rec", "cafe0123", error));
}

TEST_F(InputRecordingTest, TheContentFingerprintChangesWithAnyFileAndOnlyThen) {
    folder.Write("content/build.json", "{\"scenes\": [\"scenes/main.json\"]}");
    folder.Write("content/scenes/main.json", "{\"objects\": []}");
    const std::string original = engine::ContentFingerprint(folder.Path() / "content");
    // The same files must give the same value twice, or the differences below would prove nothing.
    EXPECT_EQ(engine::ContentFingerprint(folder.Path() / "content"), original);
    struct Change {
        const char* what;
        void (*apply)(const std::filesystem::path& content);
    };
    // An added empty file brings no bytes and a renamed one changes none, so names must count. In
    // the last case a closing brace moves from the end of one file to the start of the next: the
    // joined text is the same, so the border between files must count as well.
    const Change changes[] = {
        {"a byte edited", [](const auto& c) { std::ofstream(c / "scenes/main.json") << "{\"objects\": [ ]}"; }},
        {"a file added", [](const auto& c) { std::ofstream(c / "sounds.json") << ""; }},
        {"a file renamed", [](const auto& c) { std::filesystem::rename(c / "build.json", c / "build2.json"); }},
        {"bytes moved from one file to the next",
         [](const auto& c) {
             // Each temporary stream closes at the end of its statement, so the new bytes are in
             // the file before the fingerprint is taken.
             std::ofstream(c / "build.json") << "{\"scenes\": [\"scenes/main.json\"]";
             std::ofstream(c / "scenes/main.json") << "}{\"objects\": []}";
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A new copy for each change, so that changes don't add up and hide one another.
        testing_support::TempDir copy;
        std::filesystem::copy(folder.Path() / "content", copy.Path(), std::filesystem::copy_options::recursive);
        change.apply(copy.Path());
        EXPECT_NE(engine::ContentFingerprint(copy.Path()), original);
    }
}

// The game as it starts, steered by a recorded finger and then again by its recording: the runner
// takes the same path, frame by frame.
class RecordedRunTest : public testing_support::HeadlessFixture {
protected:
    void Launch() {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
    }
    // Where the runner is after this frame; NaN while there is none.
    Vector3 RunnerPosition() const {
        const engine::SceneObject* runner = Find("Runner");
        const float none = std::nanf("");
        return runner ? runner->GetTransform().Position() : Vector3(none, none, none);
    }
    // Clears the saved record, so the next start is a first start again.
    void ForgetSavedData() {
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
            std::filesystem::remove_all(entry.path());
    }
};

TEST_F(RecordedRunTest, AReplayedRunFollowsTheRecordedRunFrameByFrame) {
    // Placed beside the data folder, not in it, because clearing the saved data empties that
    // folder. The folder's name keeps the file name distinct.
    const auto file = dataDir.Path().parent_path() / (dataDir.Path().filename().string() + ".rec");
    const std::string fingerprint = engine::ContentFingerprint(ELEMENT_RUN_CONTENT_DIR);
    constexpr int kFrames = 260;
    std::vector<Vector3> recorded;
    {
        Launch();
        std::string error;
        auto recorder = InputRecorder::Create(file, fingerprint, {}, error);
        ASSERT_NE(recorder, nullptr) << error;
        DeviceInput& input = *engine::Input::System();
        // Attached only after the launch; playback also begins right after its launch, so the
        // frames of both runs line up.
        input.SetRecorder(recorder.get());
        Vector2 pointer{225, 300};
        for (int frame = 1; frame <= kFrames; ++frame) {
            // A tap starts the run; then a drag that sways right and left, with uneven frames.
            if (frame == 90) input.PressPointer(pointer);
            if (frame == 91) input.ReleasePointer(pointer);
            if (frame == 110) input.PressPointer(pointer);
            if (frame > 110 && frame < 240) {
                // The sine gives the speed, not the position: the pointer moves about 6 units
                // towards lower x in frame 111, towards higher x from frame 126 to 188, then back
                // again.
                pointer.x += 9.0f * std::sin(static_cast<float>(frame) * 0.05f);
                input.MovePointer(pointer);
            }
            if (frame == 240) input.ReleasePointer(pointer);
            // Every fourth frame is longer, so a replay at a fixed rate would drift from the
            // recorded path.
            Runtime().Frame(frame % 4 == 0 ? 1.0f / 45.0f : 1.0f / 60.0f);
            recorded.push_back(RunnerPosition());
        }
        // The recorder is destroyed at the end of this block while the runtime lives on, so the
        // input system must let go of it first.
        input.SetRecorder(nullptr);
        ASSERT_TRUE(recorder->Finish(error)) << error;
    }
    // Without these checks a run in which no runner appeared, or it stood still, would match its
    // replay and prove nothing.
    ASSERT_FALSE(std::isnan(recorded.back().z)) << "level 1 loaded";
    ASSERT_GT(recorded.back().z, 5.0f) << "the tap started the run";
    float widest = 0;
    for (const Vector3& p : recorded)
        if (!std::isnan(p.x)) widest = std::max(widest, std::abs(p.x));
    ASSERT_GT(widest, 1.0f) << "the drag steered";

    RestartRuntime();
    ForgetSavedData();
    std::string error;
    std::optional<InputPlayback> playback = InputPlayback::Load(file, fingerprint, error);
    // Removed before the check that follows, so a failed load leaves no file behind; the loaded
    // playback no longer needs it.
    std::filesystem::remove(file);
    ASSERT_TRUE(playback) << error;
    ASSERT_EQ(playback->FrameCount(), kFrames);
    Launch();
    DeviceInput& input = *engine::Input::System();
    for (int frame = 1; frame <= kFrames; ++frame) {
        // Queue is evaluated first as the argument, so the events are in place when the frame
        // starts.
        Runtime().Frame(playback->Queue(frame - 1, input));
        const Vector3 expected = recorded[static_cast<size_t>(frame - 1)];
        const Vector3 actual = RunnerPosition();
        // NaN is unequal even to itself, so frames without a runner need their own test. The first
        // difference stops the run, as later frames would only repeat it.
        ASSERT_TRUE((std::isnan(expected.x) && std::isnan(actual.x)) ||
                    (expected.x == actual.x && expected.y == actual.y && expected.z == actual.z))
            << "frame " << frame << ": recorded (" << expected.x << ", " << expected.y << ", " << expected.z
            << "), replayed (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }
}

}  // namespace
