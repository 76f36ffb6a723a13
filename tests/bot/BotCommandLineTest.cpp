// element-run --bot through the real binary on the game's own levels: what it prints, what it
// leaves in the saved record and the analytics log.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/BuildList.h"
#include "tests/bot/BotFixture.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

using app_tests::ReadFile;
using app_tests::RunCommand;

using RunResult = app_tests::OutputRun;

// Runs the game with the bot; a frame cap keeps a stuck run from hanging the test.
RunResult RunBot(const std::string& arguments) {
    return app_tests::RunGameOutput("--headless --frames 60000 " + arguments);
}

// Starts the binary with exactly these arguments and throws its output away, for tests that care
// only about the exit status.
int RunStatus(const std::string& arguments) {
    return RunCommand(std::string(ELEMENT_RUN_BINARY) + " " + arguments + " >/dev/null 2>&1").status;
}

// The list also holds the main scene, which is not a level, hence one less.
int LevelsInBuildList() { return engine::BuildList::Load(ELEMENT_RUN_CONTENT_DIR).Count() - 1; }

// Matches a whole line such as "level 2 won power 0.85 total 0.40 time 31.5s". Group 1 is the
// level and group 2 the outcome; the tests below read both by number, so a new group must not be
// put before them.
const std::regex kLine(R"(level (\d+) (won|lost) power [01]\.\d\d total [01]\.\d\d time \d+\.\ds)");

TEST(BotCommandLineTest, BadBotArgumentsAreRefused) {
    // Options that make sense only with a bot, level counts below 1 and a bot combined with a
    // replay must all end in status 2 rather than being ignored.
    for (const char* arguments :
         {"--headless --bot great", "--headless --seed 3", "--headless --levels 2", "--headless --bot good --levels 0",
          "--headless --bot good --levels -1", "--bot good --replay somewhere.rec", "--bot good --report"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunStatus(arguments), 2);
    }
}

// Pickups to gather on the way, then a wall of blocks across the whole track: every run ends
// there, and the lose screen's button plays the level again.
std::string WalledLevel() {
    // The blocks stand side by side at z = 45, at x = -2.5, 0 and 2.5, beyond the last pickups at
    // z = 30, so a run collects something before it must fail.
    return bot_testing::ScratchLevel({{"pickup_fire", -2, 15},
                                      {"pickup_water", 2, 15},
                                      {"pickup_fire", 0, 22},
                                      {"pickup_fire", 2, 30},
                                      {"pickup_water", -2, 30},
                                      {"block", -2.5f, 45},
                                      {"block", 0, 45},
                                      {"block", 2.5f, 45}});
}

TEST(BotCommandLineTest, EveryLevelEndIsOneLineAndTheSameSeedPlaysTheSameGame) {
    // The build list has this one level, so each of the three lines has to be about level 1.
    const bot_testing::ScratchContent content({WalledLevel()});
    for (const char* skill : {"good", "poor"}) {
        SCOPED_TRACE(skill);
        std::vector<std::string> first;
        for (int run = 0; run < 2; ++run) {
            // A new folder for each run: a record saved by the first would otherwise be the
            // starting point of the second and could change its lines.
            testing_support::TempDir data;
            const RunResult r = RunBot(std::string("--bot ") + skill + " --levels 3 --seed 7 --content " +
                                       content.Path().string() + " --data-dir " + data.Path().string());
            EXPECT_EQ(r.status, 0);
            ASSERT_EQ(r.lines.size(), 3u);
            for (const std::string& line : r.lines) {
                EXPECT_TRUE(std::regex_match(line, kLine)) << line;
                EXPECT_EQ(line.rfind("level 1 lost power ", 0), 0u) << line;
                EXPECT_NE(line.find(" total 0.00 "), std::string::npos) << line;
            }
            // The first run sets the reference; the second must repeat it to the character, power
            // and time included.
            if (run == 0)
                first = r.lines;
            else
                EXPECT_EQ(r.lines, first);
        }
    }
}

TEST(BotCommandLineTest, APoorPlayerLosesALevelOfTheGameAndPlaysItAgain) {
    testing_support::TempDir data;
    // The seed is fixed so that the loss this test depends on comes back on every run.
    const RunResult r = RunBot("--bot poor --levels 6 --seed 1 --data-dir " + data.Path().string());
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 6u);
    bool lost = false;
    // Compares each line with its successor, so the last one is left out: a loss there has no next
    // attempt to look at.
    for (size_t i = 0; i + 1 < r.lines.size(); ++i) {
        std::smatch now, next;
        ASSERT_TRUE(std::regex_match(r.lines[i], now, kLine)) << r.lines[i];
        ASSERT_TRUE(std::regex_match(r.lines[i + 1], next, kLine)) << r.lines[i + 1];
        if (now[2] != "lost") continue;
        lost = true;
        EXPECT_EQ(now[1], next[1]) << "a lost level is played again";
    }
    // Without this the test would also pass if every level were won and nothing had been compared.
    EXPECT_TRUE(lost);
}

TEST(BotCommandLineTest, AGoodPlayerWinsEveryLevelInARowFromAFreshRecord) {
    const int levels = LevelsInBuildList();
    testing_support::TempDir data;
    const RunResult r = RunBot("--bot good --levels " + std::to_string(levels) + " --data-dir " + data.Path().string());
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.lines[static_cast<size_t>(i)], m, kLine)) << r.lines[static_cast<size_t>(i)];
        // Line i must be level i + 1, which rules out both a skipped level and a repeated one.
        EXPECT_EQ(m[1], std::to_string(i + 1));
        EXPECT_EQ(m[2], "won");
    }
    // The last win's button went on to the next level, which was stored before the game quit.
    const auto prefs = nlohmann::json::parse(ReadFile(data.Path() / "prefs.json"));
    // The record is JSON stored as a string inside the JSON of the preferences, so it has to be
    // parsed a second time.
    const auto record = nlohmann::json::parse(prefs.at("Data").get<std::string>());
    EXPECT_EQ(record["Game"]["Level"]["value"], levels + 1);
    std::istringstream analytics(ReadFile(data.Path() / "analytics.jsonl"));
    int completions = 0, failures = 0;
    for (std::string line; std::getline(analytics, line);) {
        const auto event = nlohmann::json::parse(line);
        // The comparison adds 1 or 0, so events with another status count towards neither sum.
        completions += event["status"] == "complete";
        failures += event["status"] == "fail";
    }
    EXPECT_EQ(completions, levels);
    EXPECT_EQ(failures, 0);
}

TEST(BotCommandLineTest, ARecordedBotRunReplaysToTheSameLevelEnds) {
    testing_support::TempDir data;
    // The recording lies beside the data folder "d", not inside it, which keeps it apart from what
    // the game saves.
    const std::string file = (data.Path() / "run.rec").string();
    const RunResult played =
        RunBot("--bot poor --levels 3 --seed 3 --data-dir " + (data.Path() / "d").string() + " --record " + file);
    ASSERT_EQ(played.status, 0);
    ASSERT_EQ(played.lines.size(), 3u);
    // Neither bot, seed nor level count is given again: the level ends must follow from the
    // recording alone.
    const RunResult replayed = app_tests::RunGameOutput("--replay " + file);
    EXPECT_EQ(replayed.status, 0);
    ASSERT_EQ(replayed.lines.size(), 4u) << "the level ends, then the count of frames played";
    EXPECT_EQ(std::vector<std::string>(replayed.lines.begin(), replayed.lines.begin() + 3), played.lines);
}

}  // namespace
