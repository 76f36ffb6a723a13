// What a broken level does to the real program in play: a level that cannot be loaded ends the
// run with exit 3 and the content error, as at start-up, and a runner that falls off a gap in
// the track loses the level instead of falling for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using app_tests::RunGame;
using testing_support::ReadFile;
using testing_support::TempDir;

class PlayFailureTest : public ::testing::Test {
protected:
    PlayFailureTest() { fs::copy(ELEMENT_RUN_CONTENT_DIR, content.Path(), fs::copy_options::recursive); }
    std::string Level1() const { return ReadFile(content.Path() / "scenes/level1.json"); }
    void WriteLevel1(const std::string& text) const { content.Write("scenes/level1.json", text); }
    app_tests::ProgramRun Play(const std::string& arguments) const {
        return RunGame("--headless --fixed-dt 0.016666 --data-dir " + data.Path().string() + " --content " +
                       content.Path().string() + " " + arguments);
    }

    TempDir content;
    TempDir data;
};

TEST_F(PlayFailureTest, ALevelThatCannotBeLoadedEndsTheRunWithTheContentError) {
    struct Case {
        const char* what;
        std::string level;
        std::string error;
    };
    std::string badField = Level1();
    badField.replace(badField.find(R"("startDistance": 35)"), 19, R"("startDistance": "far")");
    const Case cases[] = {
        {"a cut file", Level1().substr(0, Level1().size() / 2), "content error: scenes/level1.json: invalid JSON"},
        {"a bad field", badField, "content error: scenes/level1.json: object 'fog': field 'Fog.startDistance'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLevel1(c.level);
        // The main scene loads; the level, asked for on the game's third frame, does not.
        const app_tests::ProgramRun r = Play("--frames 600");
        EXPECT_EQ(r.status, 3) << r.output.substr(0, 3000);
        EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output.substr(0, 3000);
    }
}

TEST_F(PlayFailureTest, ARunnerFallingThroughAGapLosesTheLevel) {
    std::string level = Level1();
    const size_t segment = level.find(R"({"id": "seg7")");
    ASSERT_NE(segment, std::string::npos);
    level.erase(segment, level.find('\n', segment) - segment + 1);
    WriteLevel1(level);
    const app_tests::ProgramRun r = Play("--bot good --levels 1 --frames 3000");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 3000);
    EXPECT_NE(r.output.find("level 1 lost"), std::string::npos) << r.output.substr(0, 3000);
}

}  // namespace
