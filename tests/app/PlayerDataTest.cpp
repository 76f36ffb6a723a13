// The player's data on the real program: what waits in the save cool-down is written at every
// ordinary end, a win is kept at the win, and files the game owns are never overwritten.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fnv1a.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"

extern char** environ;

namespace {

using app_tests::ReadFile;
using app_tests::RunGame;
using RunResult = app_tests::ProgramRun;
using testing_support::TempDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The saved record in a data folder's prefs.json, parsed; null when there is none yet.
nlohmann::json StoredRecord(const std::filesystem::path& data) {
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(data / "prefs.json"), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("Data")) return nullptr;
    return nlohmann::json::parse(prefs["Data"].get<std::string>(), nullptr, false);
}

bool Setting(const nlohmann::json& record, const char* name) {
    return record.is_object() && record["Settings"][name]["value"].get<bool>();
}

// The shipped main scene's save cool-down, which these tests rely on being there.
float ShippedSaveDelay() {
    const nlohmann::json scene =
        nlohmann::json::parse(ReadFile(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes" / "main.json"));
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "SaveLoadSystem") return component.value("saveDelay", 0.0f);
    return 0.0f;
}

// The settings panel at the default 450 x 800 screen (a 720 x 1280 canvas at 0.625): the gear in
// the top right corner opens it, the sound and vibration toggles sit below the gear.
constexpr const char* kGear = "402,97";
constexpr const char* kSound = "397,167";
constexpr const char* kVibration = "397,232";

// The game running in the background with its output going to a file.
class BackgroundGame {
public:
    explicit BackgroundGame(const std::string& arguments, const std::filesystem::path& output) {
        const std::string command =
            std::string("exec ") + ELEMENT_RUN_BINARY + " " + arguments + " >" + output.string() + " 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    }
    ~BackgroundGame() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    bool Started() const { return pid_ > 0; }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The exit code, or -1 when the program was ended by a signal.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
};

// Polls until `ready` holds, for at most a minute.
template <class Ready>
bool WaitFor(Ready ready) {
    for (int i = 0; i < 6000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// ---- a change waiting in the save cool-down ----------------------------------------------------

TEST(SaveAtEndTest, TheShippedCoolDownIsOneSecond) { EXPECT_FLOAT_EQ(ShippedSaveDelay(), 1.0f); }

TEST(SaveAtEndTest, AToggleMadeJustBeforeTheLastFrameIsSaved) {
    // Headless, and in the window (its screenshot keeps the frame clock fixed, so the frames
    // fall at the same game times).
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        if (window && !testing_support::HasDisplay()) continue;
        TempDir data;
        // The sound toggle is written at once and starts the cool-down; the vibration toggle, a
        // tenth of a second later, waits for it; the run ends half a second after that.
        const std::string mode = window ? "--screenshot " + (data.Path() / "last.png").string() : "--headless";
        RunResult r =
            RunGame(mode + " --log-level warning --data-dir " + data.Path().string() + " --frames 240 --tap-at 120@" +
                        kGear + " --tap-at 200@" + kSound + " --tap-at 206@" + kVibration,
                    // The system's sound and GL libraries keep memory to the end.
                    window ? "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1" : "");
        ASSERT_EQ(r.status, 0) << r.output;
        const nlohmann::json record = StoredRecord(data.Path());
        EXPECT_FALSE(Setting(record, "SoundEnabled")) << record;
        EXPECT_FALSE(Setting(record, "VibrationEnabled")) << "the change waiting in the cool-down\n" << record;
    }
}

TEST(SaveAtEndTest, SigtermAndCtrlCEndTheRunInOrderAndSaveTheWaitingChange) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        // A run is conclusive when the signal comes while the vibration toggle waits in the
        // cool-down; one starved of the processor for seconds is tried again.
        bool conclusive = false;
        for (int attempt = 0; attempt < 3 && !conclusive; ++attempt) {
            TempDir data;
            // Frames of 0.2 ms: the level start's cool-down is over by frame 5,000, the sound
            // toggle at 5,200 is written at once and its cool-down lasts until about frame
            // 10,200, five thousand frames after the vibration toggle that waits in it.
            BackgroundGame game("--headless --fixed-dt 0.0002 --data-dir " + data.Path().string() +
                                    " --frames 1000000 --tap-at 5100@" + kGear + " --tap-at 5200@" + kSound +
                                    " --tap-at 5204@" + kVibration,
                                data.Path() / "output.txt");
            ASSERT_TRUE(game.Started());
            ASSERT_TRUE(WaitFor([&] {
                const nlohmann::json record = StoredRecord(data.Path());
                return record.is_object() && !Setting(record, "SoundEnabled");
            })) << ReadFile(data.Path() / "output.txt");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));          // past the vibration toggle's frame
            conclusive = Setting(StoredRecord(data.Path()), "VibrationEnabled");  // still waiting
            game.Signal(signal);
            EXPECT_EQ(game.Wait(), 0) << ReadFile(data.Path() / "output.txt");
            if (!conclusive) continue;
            EXPECT_FALSE(Setting(StoredRecord(data.Path()), "VibrationEnabled")) << StoredRecord(data.Path());
            EXPECT_TRUE(Contains(ReadFile(data.Path() / "output.txt"), "Unloaded scene 0 'scenes/main.json'"))
                << "the program shut down in order\n"
                << ReadFile(data.Path() / "output.txt");
        }
        EXPECT_TRUE(conclusive) << "the cool-down always ended before the signal came";
    }
}

// ---- a win is kept at the win ------------------------------------------------------------------

TEST(WinKeptTest, ClosingTheGameOnTheWinScreenStartsTheNextLevelAndTheReportAgrees) {
    TempDir data, files;
    // The good bot wins level 1, taps CONTINUE and quits as level 2 starts loading: its recording
    // counts the frames up to that tap, so one frame less, from the same fresh start, ends the run
    // on the win screen.
    const std::filesystem::path rec = files.Path() / "win.rec";
    RunResult first = RunGame("--headless --bot good --levels 1 --log-level warning --data-dir " +
                              (files.Path() / "first").string() + " --record " + rec.string());
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string recording = ReadFile(rec);
    const size_t end = recording.rfind("\nend ");
    ASSERT_NE(end, std::string::npos);
    const long frames = std::stol(recording.substr(end + 5));

    RunResult win =
        RunGame("--headless --bot good --data-dir " + data.Path().string() + " --frames " + std::to_string(frames - 1));
    ASSERT_EQ(win.status, 0) << win.output;
    ASSERT_TRUE(Contains(win.output, "GameC.OnLevelEnd(true)")) << win.output;
    ASSERT_FALSE(Contains(win.output, "GameC.OnLevelStartLoading(2)")) << "closed on the win screen\n" << win.output;

    RunResult again = RunGame("--headless --frames 10 --data-dir " + data.Path().string());
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(Contains(again.output, "GameC.OnLevelStartLoading(2)")) << again.output;
    EXPECT_TRUE(Contains(again.output, "Loaded scene 2 'scenes/level2.json'")) << again.output;
    EXPECT_TRUE(Contains(again.output, "StartLevel: Level_2")) << again.output;

    RunResult report = RunGame("--report --data-dir " + data.Path().string());
    ASSERT_EQ(report.status, 0) << report.output;
    bool level1Won = false, level2Started = false;
    for (const std::string& line : app_tests::Lines(report.output)) {
        level1Won |= line.starts_with("Level_1 ") && Contains(line, "100.0%");
        level2Started |= line.starts_with("Level_2 ");
    }
    EXPECT_TRUE(level1Won && level2Started) << report.output;
}

// ---- --record never overwrites the game's own files --------------------------------------------

TEST(RecordTargetTest, TheDataFolderFilesAndTheContentAreRefusedBeforeAnythingIsWritten) {
    TempDir data, elsewhere;
    // A player at level 4.
    const std::string prefs =
        R"({"Data": "{\"Game\":{\"Level\":{\"value\":4},\"Coins\":{\"value\":0}},)"
        R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})";
    data.Write("prefs.json", prefs);
    data.Write("analytics.jsonl", "{}\n");
    std::filesystem::create_symlink(data.Path(), elsewhere.Path() / "link");
    const std::string scene = ReadFile(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes" / "level1.json");
    const std::string d = data.Path().string();
    const std::string targets[] = {
        d + "/prefs.json",
        d + "/analytics.jsonl",
        d + "/prefs.lock",                                    // not there yet: the game makes it
        (elsewhere.Path() / "link" / "prefs.json").string(),  // through a link
        d + "/../" + data.Path().filename().string() + "/prefs.json",
        std::string(ELEMENT_RUN_CONTENT_DIR) + "/scenes/level1.json",
        std::string(ELEMENT_RUN_CONTENT_DIR) + "/scenes/new.rec",  // a new file in the content
    };
    for (const std::string& target : targets) {
        RunResult r = RunGame("--headless --frames 5 --data-dir " + d + " --record " + target);
        EXPECT_EQ(r.status, 2) << target << "\n" << r.output;
        EXPECT_TRUE(Contains(r.output, "--record: " + target)) << r.output;
    }
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), prefs);
    EXPECT_EQ(ReadFile(data.Path() / "analytics.jsonl"), "{}\n");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "prefs.lock")) << "nothing was opened";
    EXPECT_EQ(ReadFile(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes" / "level1.json"), scene);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes" / "new.rec"));

    // Another file beside them is fine.
    RunResult ok = RunGame("--headless --frames 5 --data-dir " + d + " --record " + d + "/run.rec");
    EXPECT_EQ(ok.status, 0) << ok.output;
}

// ---- files that are no regular files, or too large ---------------------------------------------

TEST(BoundedInputTest, AFifoOrADeviceIsRefusedAtOnceNamingTheFile) {
    TempDir data, files;
    const std::filesystem::path fifo = files.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string setUp;  // the file to link to the FIFO or device, in the data folder
        const char* target;
        std::string arguments;
        int status;
    };
    const std::string d = data.Path().string();
    const Case cases[] = {
        {"prefs.json a FIFO", "prefs.json", fifo.c_str(), "--headless --frames 5 --data-dir " + d, 5},
        {"prefs.json the endless /dev/zero", "prefs.json", "/dev/zero", "--headless --frames 5 --data-dir " + d, 5},
        {"analytics a FIFO", "analytics.jsonl", fifo.c_str(), "--report --data-dir " + d, 5},
        {"a replay from a FIFO", "", fifo.c_str(), std::string("--replay ") + fifo.c_str(), 2},
        {"a replay from /dev/zero", "", "/dev/zero", "--replay /dev/zero", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(data.Path() / "prefs.json");
        std::filesystem::remove(data.Path() / "analytics.jsonl");
        if (!c.setUp.empty()) std::filesystem::create_symlink(c.target, data.Path() / c.setUp);
        // A FIFO with no writer would block a reader for ever: `timeout` ends such a run.
        RunResult r = RunGame(c.arguments + " 2>&1; echo exit=$?", "timeout 60");
        EXPECT_TRUE(Contains(r.output, "exit=" + std::to_string(c.status))) << r.output;
        EXPECT_TRUE(Contains(r.output, "is a FIFO") || Contains(r.output, "is a device")) << r.output;
    }
}

TEST(BoundedInputTest, FilesBeyondTheirLimitAreRefusedAndCannotOpenSaysWhy) {
    TempDir data, files;
    // Preferences of 5 MiB (the limit is 4 MiB): refused, and left as they are.
    std::string big = R"({"padding": ")" + std::string(5u << 20, 'x') + "\"}";
    data.Write("prefs.json", big);
    RunResult prefs = RunGame("--headless --frames 5 --data-dir " + data.Path().string());
    EXPECT_EQ(prefs.status, 5) << prefs.output;
    EXPECT_TRUE(Contains(prefs.output, "prefs.json is too large")) << prefs.output;
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json").size(), big.size());

    // A replay of 65 MiB (the limit is 64 MiB), sparse so it costs no disk.
    const std::filesystem::path huge = files.Path() / "huge.rec";
    std::ofstream(huge) << "element-run input recording\n";
    std::filesystem::resize_file(huge, 65u << 20);
    RunResult replay = RunGame("--replay " + huge.string());
    EXPECT_EQ(replay.status, 2) << replay.output;
    EXPECT_TRUE(Contains(replay.output, "huge.rec is too large")) << replay.output;

    // A line longer than any recording holds is refused as it streams, not gathered.
    std::ofstream(files.Path() / "long.rec") << "element-run input recording\n" << std::string(9u << 20, '7');
    RunResult line = RunGame("--replay " + (files.Path() / "long.rec").string());
    EXPECT_EQ(line.status, 2) << line.output;
    EXPECT_TRUE(Contains(line.output, "line 2: damaged: the line is longer than any recording has")) << line.output;

    RunResult missing = RunGame("--replay " + (files.Path() / "missing.rec").string());
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_TRUE(Contains(missing.output,
                         "cannot open " + (files.Path() / "missing.rec").string() + ": No such file or directory"))
        << missing.output;
}

// ---- the analytics counter in the preference file ----------------------------------------------

TEST(AnalyticsCounterTest, ACounterBeyondIntRangeLosesOnlyItsKeyAndOneBelowOneNamesLevel1) {
    struct Case {
        const char* counter;
        const char* reported;
        bool dropped;
    };
    const Case cases[] = {
        {"4294967297", "StartLevel: Level_1", true}, {"-99999999999", "StartLevel: Level_1", true},
        {"-5", "StartLevel: Level_1", false},        {"0", "StartLevel: Level_1", false},
        {"7", "StartLevel: Level_7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        TempDir data;
        data.Write("prefs.json",
                   std::string(R"({"AH_GA_Level": )") + c.counter +
                       R"(, "Data": "{\"Game\":{\"Level\":{\"value\":3},\"Coins\":{\"value\":0}},)"
                       R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})");
        RunResult r = RunGame("--headless --frames 10 --data-dir " + data.Path().string());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(Contains(r.output, c.reported)) << r.output;
        EXPECT_TRUE(Contains(r.output, "GameC.OnLevelStartLoading(3)")) << "the saved level is kept\n" << r.output;
        EXPECT_EQ(Contains(r.output, "'AH_GA_Level'") && Contains(r.output, "beyond the range of an int"), c.dropped)
            << r.output;
        EXPECT_FALSE(Contains(r.output, "moved to")) << "the file stays in place\n" << r.output;
        if (!c.dropped) {
            const nlohmann::json prefs = nlohmann::json::parse(ReadFile(data.Path() / "prefs.json"));
            EXPECT_EQ(prefs["AH_GA_Level"].dump(), c.counter) << "a counter in range is kept as it is";
        }
    }
}

// ---- minor -----------------------------------------------------------------------------------

TEST(MinorInputTest, ReportNamesAreEscapedWindowSizesStayInRangeAndAReplaySceneNameHasNoNul) {
    TempDir data, files;
    // A level name that would clear the screen and forge a row of its own.
    data.Write("analytics.jsonl", R"({"status":"start","levels":["Game","Level_1\u001b[2J\nLevel_9     99"]})"
                                  "\n");
    RunResult report = RunGame("--report --data-dir " + data.Path().string());
    EXPECT_EQ(report.status, 0) << report.output;
    EXPECT_TRUE(Contains(report.output, R"(Level_1\x1b[2J\nLevel_9     99)")) << report.output;
    EXPECT_FALSE(Contains(report.output, "\x1b")) << report.output;
    EXPECT_EQ(app_tests::Lines(report.output).size(), 3u) << "the heading, the title and one row\n" << report.output;

    for (const char* size : {"4294967746x800", "450x4294967296", "99999999999999999999x800"}) {
        RunResult r = RunGame(std::string("--window ") + size);
        EXPECT_EQ(r.status, 2) << size << "\n" << r.output;
        EXPECT_TRUE(Contains(r.output, "--window: expected WxH")) << r.output;
    }

    // A recording whose scene name hides a NUL ("demo\0x" would open scenes/demo), its checksum
    // made whole again so that only the name is wrong.
    const std::filesystem::path rec = files.Path() / "run.rec";
    ASSERT_EQ(RunGame("--headless --frames 5 --data-dir " + data.Path().string() + " --record " + rec.string()).status,
              0);
    std::string text = ReadFile(rec);
    const size_t scene = text.find("\nproperty scene ");
    ASSERT_NE(scene, std::string::npos) << text;
    text.insert(scene + std::string("\nproperty scene ").size(), "64656d6f0078");
    text.erase(text.rfind("end "));
    engine::Fnv1a checksum;
    checksum.Add(text);
    text += "end 5 " + checksum.Hex() + "\n";
    std::ofstream(files.Path() / "nul.rec", std::ios::binary) << text;
    RunResult replay = RunGame("--replay " + (files.Path() / "nul.rec").string());
    EXPECT_EQ(replay.status, 2) << replay.output;
    EXPECT_TRUE(Contains(replay.output, "names no scene file")) << replay.output;
    EXPECT_FALSE(Contains(replay.output, "Loaded scene")) << replay.output;
}

}  // namespace
