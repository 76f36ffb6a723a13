// element-run --curve through the real binary: the table it prints for levels every seed wins,
// for a level no seed can pass, and the arguments it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bot/BotFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

using CurveRun = app_tests::OutputRun;

CurveRun RunCurve(const std::string& arguments) { return app_tests::RunGameOutput(arguments); }

// The row of a level: the line after the column heads whose first word is the level number.
std::string Row(const std::vector<std::string>& lines, int level) {
    for (size_t i = 2; i < lines.size(); ++i)
        if (lines[i].find_first_not_of(' ') != std::string::npos &&
            lines[i].substr(lines[i].find_first_not_of(' '), std::to_string(level).size() + 1) ==
                std::to_string(level) + " ")
            return lines[i];
    return "";
}

// The cells of a row: words split at spaces, with "z 40 (100%)" and "never won" kept whole.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string word;
    for (size_t i = 0; i <= row.size(); ++i) {
        if (i == row.size() || row[i] == ' ') {
            if (!word.empty()) cells.push_back(word);
            word.clear();
        } else {
            word += row[i];
        }
    }
    const auto join = [&cells](size_t i, size_t count) {
        for (size_t k = 1; k < count; ++k) cells[i] += " " + cells[i + k];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i + 1),
                    cells.begin() + static_cast<std::ptrdiff_t>(i + count));
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == "z" && i + 2 < cells.size()) join(i, 3);
        if (cells[i] == "never" && i + 1 < cells.size() && cells[i + 1] == "won") join(i, 2);
    }
    return cells;
}

TEST(DifficultyCurveTest, EveryColumnIsAlignedUnderItsHead) {
    const CurveRun run = RunCurve("--curve 2 --levels 2");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 4u) << "a title, the heads and a row per level";
    EXPECT_NE(run.lines[0].find("poor bot, 2 seeds, levels 1 to 2"), std::string::npos) << run.lines[0];
    const std::string& heads = run.lines[1];
    EXPECT_EQ(Cells(heads).front(), "level");
    for (int level = 1; level <= 2; ++level) {
        const std::string row = Row(run.lines, level);
        ASSERT_FALSE(row.empty()) << "level " << level;
        // Right-aligned cells: every head ends in the same column as its cells.
        EXPECT_EQ(row.size(), heads.size()) << row;
        for (const char* head : {"seeds", "attempts/win", "deaths", "80-100%", "never passed"}) {
            const size_t end = heads.find(head) + std::string(head).size();
            EXPECT_NE(row[end - 1], ' ') << head << " in: " << row;
            EXPECT_TRUE(end == row.size() || row[end] == ' ') << head << " in: " << row;
        }
    }
    const std::vector<std::string> first = Cells(Row(run.lines, 1));
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[1], "2") << "both seeds reached level 1";
}

// A level with pickups and a finish every seed reaches, then one walled across the whole track
// halfway to its finish line: every seed dies there until it gives up.
TEST(DifficultyCurveTest, ALevelNoSeedPassesIsCappedAndNamed) {
    const std::string open =
        bot_testing::ScratchLevel({{"pickup_fire", 0, 15}, {"pickup_fire", 0, 25}, {"finish", 0, 60}}, 80);
    const std::string walled = bot_testing::ScratchLevel(
        {{"pickup_fire", 0, 15}, {"block", -2.5f, 30}, {"block", 0, 30}, {"block", 2.5f, 30}, {"finish", 0, 60}}, 80);
    const bot_testing::ScratchContent content({open, walled});
    const CurveRun run = RunCurve("--curve 2 --content " + content.Path().string());
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    const std::vector<std::string> won = Cells(Row(run.lines, 1));
    const std::vector<std::string> lost = Cells(Row(run.lines, 2));
    // level, seeds, attempts/win, deaths, five fifths, deadliest spot, never passed
    const std::vector<std::string> expectWon = {"1", "2", "1.00", "0", "-", "-", "-", "-", "-", "-", "0"};
    EXPECT_EQ(won, expectWon);
    ASSERT_EQ(lost.size(), 11u) << Row(run.lines, 2);
    EXPECT_EQ(lost[2], "never won");
    EXPECT_EQ(lost[3], "60") << "30 attempts for each seed";
    EXPECT_EQ(lost[6], "100%") << "every death between 40 and 60 % of the way to the finish line";
    EXPECT_EQ(lost[9].substr(0, 4), "z 30");
    EXPECT_EQ(lost[10], "2");
    EXPECT_EQ(run.lines[4], "level 2 not passed in 30 attempts by seeds 1, 2");
}

TEST(DifficultyCurveTest, BadArgumentsAreRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--curve 0", R"(--curve: expected a whole number ≥ 1, got "0")"},
        {"--curve 2 --bot good", "--bot excludes --curve"},
        {"--curve 2 --data-dir /tmp", "--data-dir excludes --curve"},
        {"--curve 2 --levels 99", "--levels: the build list has "},
        {"--levels 2", "--levels: needs --bot or --curve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const app_tests::ProgramRun run = app_tests::RunGame(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace
