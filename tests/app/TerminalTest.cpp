#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"

namespace {

using app_tests::Lines;
using app_tests::RunCommand;

using testing_support::HasDisplay;

// A line the sound libraries print themselves: not one of the game's log lines, and naming one.
bool FromASoundLibrary(const std::string& line) {
    for (const char* level : {"[info] ", "[warning] ", "[error] "})
        if (line.rfind(level, 0) == 0) return false;
    for (const char* mark :
         {"ALSA", "alsa", "pulse", "Pulse", "jack", "Jack", "JACK", "sndio", "pipewire", "pw.", "OSS"})
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

// A machine with no sound at all, whatever this one has: no sound server to reach, an ALSA card
// that does not exist (so ALSA prints its complaints), no sndio device.
std::string WithoutSound(const testing_support::TempDir& runtime) {
    const std::string folder = runtime.Path().string();
    return "XDG_RUNTIME_DIR=" + folder + " PULSE_SERVER=unix:" + folder +
           "/none ALSA_CARD=NoSuchCard AUDIODEVICE=snd/9 ";
}

// A windowed run's standard error, its standard output dropped.
app_tests::ProgramRun RunWindowed(const std::string& environment, const testing_support::TempDir& data) {
    return RunCommand("env " + environment + "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " +
                      ELEMENT_RUN_BINARY + " --frames 5 --data-dir " + data.Path().string() + " 2>&1 >/dev/null");
}

TEST(TerminalTest, WithoutSoundTheGameSaysSoOnceAndTheSoundLibrariesSayNothing) {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    testing_support::TempDir data, runtime;
    struct Case {
        const char* driver;  // SDL_AUDIODRIVER as the user set it, or "" for none
        int warnings;
    };
    // The user's own driver choice is kept: "dummy" opens (silently) where nothing else would.
    for (const Case& c : {Case{"", 1}, Case{"dummy", 0}}) {
        SCOPED_TRACE(std::string("SDL_AUDIODRIVER=") + c.driver);
        const std::string driver = *c.driver ? std::string("SDL_AUDIODRIVER=") + c.driver + " " : "";
        const auto run = RunWindowed(WithoutSound(runtime) + driver, data);
        EXPECT_EQ(run.status, 0) << run.output;
        int warnings = 0;
        for (const std::string& line : Lines(run.output)) {
            EXPECT_FALSE(FromASoundLibrary(line)) << line;
            if (line.rfind("[warning] No sound: ", 0) == 0) ++warnings;
        }
        EXPECT_EQ(warnings, c.warnings) << run.output;
    }
}

// The check above would pass for a game that never tried ALSA: with ALSA chosen by the user, the
// same machine does make ALSA print.
TEST(TerminalTest, AUserChosenDriverKeepsItsOwnMessages) {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    testing_support::TempDir data, runtime;
    const auto run = RunWindowed(WithoutSound(runtime) + "SDL_AUDIODRIVER=alsa ", data);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ALSA lib"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[warning] No sound: no audio output device (alsa: "), std::string::npos) << run.output;
}

TEST(TerminalTest, ABadOptionValueGetsOneLineSayingWhatIsExpected) {
    struct Case {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {"--frames abc", R"(--frames: expected a whole number ≥ 0, got "abc")"},
        {"--frames -3", R"(--frames: expected a whole number ≥ 0, got "-3")"},
        {"--frames 2.5", R"(--frames: expected a whole number ≥ 0, got "2.5")"},
        {"--frames 99999999999999999999", R"(--frames: expected a whole number ≥ 0, got "99999999999999999999")"},
        {"--frames", "--frames: expected a value after it"},
        {"--tap-at 0", R"(--tap-at: expected a whole number ≥ 1, got "0")"},
        {"--fixed-dt 0", R"(--fixed-dt: expected seconds from 0.0001 to 1, got "0")"},
        {"--fixed-dt 1.5", R"(--fixed-dt: expected seconds from 0.0001 to 1, got "1.5")"},
        {"--fixed-dt fast", R"(--fixed-dt: expected seconds from 0.0001 to 1, got "fast")"},
        {"--fixed-dt 1e-3", R"(--fixed-dt: expected seconds from 0.0001 to 1, got "1e-3")"},
        {"--bot great", R"(--bot: expected good or poor, got "great")"},
        {"--bot good --seed -1", R"(--seed: expected a whole number ≥ 0, got "-1")"},
        {"--bot good --levels 0", R"(--levels: expected a whole number ≥ 1, got "0")"},
        {"--log-level loud", R"(--log-level: expected info, warning or error, got "loud")"},
        {"--window 3x3", R"(--window: expected WxH from 64x64 to 8192x8192 such as 450x800, got "3x3")"},
        {"--render-scale 0.1", R"(--render-scale: expected a fraction from 0.25 to 1, got "0.1")"},
        {"--render-scale 2", R"(--render-scale: expected a fraction from 0.25 to 1, got "2")"},
        {"--no-such-option", "The following argument was not expected: --no-such-option (see --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = RunCommand(std::string(ELEMENT_RUN_BINARY) + " --headless " + c.arguments + " 2>&1");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, std::string(c.line) + "\n");
    }
    // The edges of each range are taken.
    testing_support::TempDir data;
    for (const char* arguments : {"--frames 1 --fixed-dt 1", "--frames 1 --fixed-dt 0.0001",
                                  "--frames 1 --bot poor --seed 18446744073709551615 --levels 1"}) {
        SCOPED_TRACE(arguments);
        const auto run = RunCommand(std::string(ELEMENT_RUN_BINARY) + " --headless --data-dir " + data.Path().string() +
                                    " " + arguments + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

}  // namespace
