// Generated levels through the real binary: --check --generated, --level generated:N, and a
// bot's run on a generated level replayed to the same lines.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Fnv1a.h"
#include "game/LevelGenerator.h"
#include "tests/support/ProgramRun.h"

namespace {

using app_tests::Lines;
using app_tests::RunGame;
using RunResult = app_tests::ProgramRun;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines a run prints per level end ("level 20 won power 1.00 total 0.82 time 31.4s").
std::vector<std::string> LevelLines(const std::string& output) {
    static const std::regex line(R"(level \d+ (won|lost) power .*)");
    std::vector<std::string> found;
    for (const std::string& l : Lines(output))
        if (std::regex_match(l, line)) found.push_back(l);
    return found;
}

// The program builds the same levels as this test's own process: the hash it prints of levels
// 13..40 is the one of the texts built here.
TEST(GeneratedLevelsCommandTest, CheckBuildsAndChecksARangeWithTheSameTextsAsAnotherProcess) {
    engine::Fnv1a hash;
    for (int n = 13; n <= 40; ++n) hash.Add(LevelGenerator::SceneText(n, 1));
    const RunResult r = RunGame("--check --generated 13-40");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "generated levels ok: 28 levels from 13 to 40, scene texts hash " + hash.Hex()))
        << r.output;
}

TEST(GeneratedLevelsCommandTest, BadLevelNumbersAreRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --frames 1 --level generated:0", "expected generated:N with N a level number from 1"},
        {"--headless --frames 1 --level generated:x7", "expected generated:N with N a level number from 1"},
        {"--headless --frames 1 --level generated:99999999999", "expected generated:N"},
        {"--generated 13-20", "--generated requires --check"},
        {"--check --generated 20-13",
         R"(--generated: expected a range of level numbers A-B such as 13-200, got "20-13")"},
        {"--check --generated 0-5", "--generated: expected a range"},
        {"--bot good --levels 13-20", "--levels: a range A-B needs --curve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult r = RunGame(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(Contains(r.output, c.message)) << r.output;
    }
}

// A player whose record stands at level 20 meets a generated level; the good bot's run on it,
// recorded, replays to the same lines. A recording made with --level generated:N replays the
// same generated level.
TEST(GeneratedLevelsCommandTest, ABotRunOnAGeneratedLevelReplaysToTheSameLines) {
    testing_support::TempDir data, files;
    data.Write("prefs.json",
               R"({"Data": "{\"Game\":{\"Level\":{\"value\":20},\"Coins\":{\"value\":0}},)"
               R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})");
    const std::string file = (files.Path() / "run.rec").string();
    const RunResult played = RunGame("--headless --bot good --levels 1 --log-level warning --data-dir " +
                                     data.Path().string() + " --record " + file);
    ASSERT_EQ(played.status, 0) << played.output;
    const std::vector<std::string> lines = LevelLines(played.output);
    ASSERT_EQ(lines.size(), 1u) << played.output;
    EXPECT_TRUE(lines[0].starts_with("level 20 won")) << lines[0];
    const RunResult replayed = RunGame("--replay " + file);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(LevelLines(replayed.output), lines) << replayed.output;
    EXPECT_TRUE(Contains(replayed.output, "Loaded scene -1 'generated:20'")) << replayed.output;

    const std::string pinned = (files.Path() / "pinned.rec").string();
    ASSERT_EQ(RunGame("--headless --frames 30 --level generated:57 --record " + pinned).status, 0);
    const RunResult again = RunGame("--replay " + pinned);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(Contains(again.output, "Loaded scene -1 'generated:57'")) << again.output;
}

// The first generated levels follow the authored ones in a row for a careful player.
TEST(GeneratedLevelsCommandTest, TheGoodBotWinsTheFirstGeneratedLevelsInARow) {
    testing_support::TempDir data;
    data.Write("prefs.json",
               R"({"Data": "{\"Game\":{\"Level\":{\"value\":12},\"Coins\":{\"value\":0}},)"
               R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})");
    const RunResult r =
        RunGame("--headless --bot good --levels 4 --log-level warning --data-dir " + data.Path().string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> lines = LevelLines(r.output);
    ASSERT_EQ(lines.size(), 4u) << r.output;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[static_cast<size_t>(i)].starts_with("level " + std::to_string(12 + i) + " won"))
            << lines[static_cast<size_t>(i)];
}

}  // namespace
