/*
 * Drives the game's command line tools (--check, --report, --record and --replay) and judges each
 * run by its exit status and by the text it printed. The expected statuses are 0 for success, 2
 * for a refused command or recording and 3 for content errors. Inputs are built in temporary
 * folders: hand-written scenes and prefabs, an analytics log made by playing through the game
 * fixture, or a recording made by an earlier run. The steps inside a test therefore depend on
 * their order, since the tool reads what the lines above it left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

using app_tests::Lines;
using app_tests::ReadFile;
using app_tests::RunGame;
using RunResult = app_tests::ProgramRun;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- --check ------------------------------------------------------------------------------

TEST(ContentCheckTest, TheShippedContentIsClean) {
    RunResult r = RunGame("--check");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "content ok: ")) << r.output;
    EXPECT_EQ(Lines(r.output).size(), 1u) << "one line of summary\n" << r.output;
}

// Each file plants a different kind of mistake, and one run has to report them all, so a checker
// that stops at its first error fails here.
TEST(ContentCheckTest, EveryErrorOfEveryFileIsListedWithItsFileObjectAndField) {
    testing_support::TempDir content;
    content.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/level1.json"]})");
    content.Write("scenes/main.json",
                  R"({"objects": [{"id": "game", "name": "GameC", "components": [{"type": "GameC"}]}]})");
    // Two problems in one object, one in another: all three are named, and the file goes on.
    content.Write("scenes/level1.json", R"({"objects": [
        {"id": "ground", "components": [{"type": "BoxCollider", "size": [8, 1, 10]}]},
        {"id": "gate", "parent": "track", "components": [{"type": "BoxCollider", "isTrigger": "yes"}]},
        {"id": "coin", "prefab": "prefabs/coin.json", "transform": {"position": [0, 1, "far"]}}]})");
    // Not in the build list, found under scenes/.
    content.Write("scenes/draft.json", R"({"objects": [{"id": "hero", "components": [{"type": "NoSuchThing"}]}]})");
    // The radius is a field the component knows, while spin and glow are not. Both must be listed,
    // so the check has to go on after the first unknown field of a component.
    content.Write("prefabs/coin.json", R"({"objects": [{"id": "coin", "components": [
        {"type": "SphereCollider", "radius": 0.5, "spin": 90, "glow": true}]}]})");
    // No scene and no build list names this prefab, so its error can only appear if the check
    // looks through the prefabs by itself.
    content.Write("prefabs/pair.json", R"({"objects": [{"id": "a"}, {"id": "b"}]})");
    RunResult r = RunGame("--check --content " + content.Path().string());
    EXPECT_EQ(r.status, 3) << r.output;
    // Entries that end in a colon and a space leave the wording of the reason open. A field is
    // named through its component type, as in BoxCollider.isTrigger, but through its index,
    // components[0], when the type itself is unknown.
    const char* expected[] = {
        "scenes/level1.json: object 'gate': field 'parent': no object with id 'track' in this file",
        "scenes/level1.json: object 'gate': field 'BoxCollider.isTrigger': ",
        "scenes/level1.json: object 'coin': field 'prefab': prefab 'prefabs/coin.json' could not be loaded",
        "scenes/level1.json: object 'coin': field 'transform.position': ",
        "scenes/draft.json: object 'hero': field 'components[0]': unknown component type 'NoSuchThing'",
        "prefabs/coin.json: object 'coin': field 'SphereCollider.spin': unknown field of component SphereCollider",
        "prefabs/coin.json: object 'coin': field 'SphereCollider.glow': unknown field of component SphereCollider",
        "prefabs/pair.json: a prefab has exactly one root object, this one has 2",
    };
    // Each entry is looked for anywhere in the output, so neither the order of the errors nor
    // extra lines are tested here.
    for (const char* e : expected) EXPECT_TRUE(Contains(r.output, e)) << e << "\n" << r.output;
    EXPECT_FALSE(Contains(r.output, "scenes/main.json")) << "a clean file is not mentioned\n" << r.output;
    // This object sits in a file that does have errors, which shows that the valid objects beside
    // a broken one stay out of the list.
    EXPECT_FALSE(Contains(r.output, "object 'ground'")) << r.output;
    EXPECT_FALSE(Contains(r.output, "Loaded scene")) << "nothing is run\n" << r.output;
}

TEST(ContentCheckTest, ABrokenBuildListIsAnErrorAndTheScenesAreStillChecked) {
    testing_support::TempDir content;
    // The second entry has no file behind it. Indexes count from 0, so the error must name
    // scenes[1], and the wrong tag in the first scene must still be found.
    content.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/gone.json"]})");
    content.Write("scenes/main.json", R"({"objects": [{"id": "a", "tag": 5}]})");
    RunResult r = RunGame("--check --content " + content.Path().string());
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_TRUE(Contains(r.output, "build.json: field 'scenes[1]': no such file 'scenes/gone.json'")) << r.output;
    EXPECT_TRUE(Contains(r.output, "scenes/main.json: object 'a': field 'tag': ")) << r.output;
}

// ---- --report -----------------------------------------------------------------------------

// A fresh install played through the game's own flow, whose analytics log the report reads.
class AnalyticsReportTest : public GameFixture {
protected:
    // The report's rows as words, by level name.
    std::map<std::string, std::vector<std::string>> Rows(const std::string& output) {
        // Splitting at whitespace drops the column padding. Only lines of exactly five words that
        // start with Level_ become rows, so the heading and any summary lines fall away. A level
        // printed twice would keep its last row.
        std::map<std::string, std::vector<std::string>> rows;
        for (const std::string& line : Lines(output)) {
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string w; words >> w;) row.push_back(w);
            if (row.size() == 5 && row[0].rfind("Level_", 0) == 0) rows[row[0]] = row;
        }
        return rows;
    }
};

// The percentage is wins out of finished attempts, not out of starts. Level_2 is started twice,
// won once and never lost, so it shows 1 / (1 + 0) = 100.0%, while Level_1 with one win and one
// loss shows 50.0%.
TEST_F(AnalyticsReportTest, AFreshInstallsStartsWinsAndLossesAreCountedPerLevel) {
    MakeContent(3);
    Launch();
    Step(6);                 // start Level_1
    Game().LevelEnd(false);  // fail Level_1
    Game().RestartLevel();   // start Level_1
    Step(5);
    Game().LevelEnd(true);  // complete Level_1
    Game().NextLevel();     // start Level_2
    Step(5);
    Game().RestartLevel();  // start Level_2 again, the first attempt abandoned
    Step(5);
    Game().LevelEnd(true);  // complete Level_2
    Game().NextLevel();     // start Level_3
    Step(5);
    Game().LevelEnd(false);  // fail Level_3
    RestartRuntime();        // the report reads a log no game holds open

    RunResult r = RunGame("--report --data-dir " + dataDir.Path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Level_1", {"Level_1", "2", "1", "1", "50.0%"}},
        {"Level_2", {"Level_2", "2", "1", "0", "100.0%"}},
        {"Level_3", {"Level_3", "1", "0", "1", "0.0%"}},
    };
    EXPECT_EQ(Rows(r.output), expected) << r.output;
    EXPECT_FALSE(Contains(r.output, "skipped")) << r.output;

    // The columns line up: every row of the table is as long as its heading.
    const std::vector<std::string> lines = Lines(r.output);
    auto heading = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.rfind("level ", 0) == 0; });
    // This has to be an ASSERT: without a heading the loop below would start past the end of the
    // vector.
    ASSERT_NE(heading, lines.end()) << r.output;
    // The walk stops at the first line that is not a level row, so text after the table may have
    // any length.
    for (auto row = heading + 1; row != lines.end() && row->rfind("Level_", 0) == 0; ++row)
        EXPECT_EQ(row->size(), heading->size()) << *row;
}

TEST_F(AnalyticsReportTest, DamagedLinesAreSkippedAndCountedAndLevelsSortByNumber) {
    MakeContent(2);
    Launch();
    Step(6);
    // Each pass wins the current level and starts the next one. After the tenth pass Level_11 has
    // been started but neither won nor lost.
    for (int level = 1; level <= 10; ++level) {  // ten wins in a row: Level_1 to Level_10
        Game().LevelEnd(true);
        Game().NextLevel();
        Step(5);
    }
    RestartRuntime();
    {
        // Opened for appending, so the records of the ten wins stay in front. The enclosing block
        // closes the stream, which puts the lines on disk before the report reads them.
        std::ofstream analytics(dataDir.Path() / "analytics.jsonl", std::ios::app);
        // Four of these five lines count as damaged: the cut one, the unknown status "won", the
        // empty levels list and the array in place of an object. The last line is valid and adds
        // one loss to Level_10.
        analytics << "{\"time\":\"2026-01-31T12:00:00.250Z\",\"status\":\"comp\n"  // cut off mid-write
                  << "{\"time\":\"2026-01-31T12:00:01.000Z\",\"status\":\"won\",\"levels\":[\"Game\",\"Level_1\"]}\n"
                  << "{\"time\":\"2026-01-31T12:00:02.000Z\",\"status\":\"fail\",\"levels\":[]}\n"
                  << "[1, 2, 3]\n"
                  << "{\"time\":\"2026-01-31T12:00:03.000Z\",\"status\":\"fail\",\"levels\":[\"Game\",\"Level_10\"]}\n";
    }
    RunResult r = RunGame("--report --data-dir " + dataDir.Path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "skipped 4 damaged lines")) << r.output;
    const auto rows = Rows(r.output);
    // One win from the loop and one loss from the appended line give 1 / 2 = 50.0%.
    EXPECT_EQ(rows.at("Level_10"), (std::vector<std::string>{"Level_10", "1", "1", "1", "50.0%"})) << r.output;
    // With no finished attempt there is nothing to divide by, so the report prints a dash instead
    // of a percentage.
    EXPECT_EQ(rows.at("Level_11"), (std::vector<std::string>{"Level_11", "1", "0", "0", "-"})) << r.output;
    // The order is taken from the printed lines, because the map from Rows sorts its keys as text
    // and would put Level_10 before Level_2.
    std::vector<std::string> order;
    for (const std::string& line : Lines(r.output))
        if (line.rfind("Level_", 0) == 0) order.push_back(line.substr(0, line.find(' ')));
    const std::vector<std::string> natural = {"Level_1", "Level_2", "Level_3", "Level_4",  "Level_5", "Level_6",
                                              "Level_7", "Level_8", "Level_9", "Level_10", "Level_11"};
    EXPECT_EQ(order, natural) << r.output;
}

// An empty data folder is a normal state for the report: it says so and still exits with 0.
TEST(AnalyticsReportCommandTest, ANewDataFolderHasNothingToReport) {
    testing_support::TempDir data;
    RunResult r = RunGame("--report --data-dir " + data.Path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "no analytics recorded yet")) << r.output;
}

// ---- --record and --replay ----------------------------------------------------------------

class ReplayCommandTest : public ::testing::Test {
protected:
    // Plays 40 headless frames on the saved data in the data folder and writes the recording to
    // the given file. The extra options go at the end of the command. A failed run is reported,
    // but the calling test carries on.
    std::string Record(const std::string& file, const std::string& extra = "") {
        RunResult r = RunGame("--headless --frames 40 --log-level warning --data-dir " + data.Path().string() +
                              " --record " + file + " " + extra);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    testing_support::TempDir data;
    // Recordings are kept apart from the player's data folder. Every test gets its own pair of
    // folders, because googletest builds a new fixture object for each one.
    testing_support::TempDir files;
};

TEST_F(ReplayCommandTest, ARecordedRunReplaysInFullFromItsSavedRecordAndLeavesTheSavedDataAlone) {
    // A player who has reached level 3.
    data.Write("prefs.json",
               R"({"Data": "{\"Game\":{\"Level\":{\"value\":3},\"Coins\":{\"value\":7}},)"
               R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})");
    const std::string file = (files.Path() / "run.rec").string();
    Record(file);
    // Taken after the recording run, so whatever that run saved itself is part of the baseline and
    // only a change made by the replay would show.
    const std::string before = ReadFile(data.Path() / "prefs.json");
    // This command names no data folder, yet the replay is expected to load scene 3, the level
    // written into the saved data above.
    RunResult r = RunGame("--replay " + file);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "replayed 40 of 40 frames")) << r.output;
    EXPECT_TRUE(Contains(r.output, "Loaded scene 3 'scenes/level3.json'")) << "the level the recording started on\n"
                                                                           << r.output;
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before);
    EXPECT_EQ(RunGame("--replay " + file + " --record " + file).status, 2) << "one or the other";
    // None of these nested folders exist, so the recording cannot be created and the run must end
    // with status 2.
    RunResult nowhere = RunGame("--headless --frames 1 --data-dir " + data.Path().string() + " --record " +
                                (files.Path() / "no" / "such" / "folder" / "run.rec").string());
    EXPECT_EQ(nowhere.status, 2) << nowhere.output;
    EXPECT_TRUE(Contains(nowhere.output, "--record: cannot create")) << nowhere.output;
}

TEST_F(ReplayCommandTest, ATruncatedOrForeignRecordingIsRefusedWithExit2) {
    testing_support::TempDir content;
    // A private copy of the shipped content, since a scene is added to it further down. The copy
    // has to be recursive to bring the subfolders along.
    std::filesystem::copy(ELEMENT_RUN_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    const std::string file = (files.Path() / "run.rec").string();
    Record(file, "--content " + content.Path().string());

    const std::string text = ReadFile(file);
    // Keeps the first two thirds of the recording: of 900 bytes, 600 would remain. The start of
    // the file is intact and only its end is missing.
    const auto truncated = files.Write("truncated.rec", text.substr(0, text.size() * 2 / 3));
    // The content is still the same as when recording, so the missing end is the only reason left
    // to refuse.
    RunResult cut = RunGame("--replay " + truncated.string() + " --content " + content.Path().string());
    EXPECT_EQ(cut.status, 2) << cut.output;
    EXPECT_TRUE(Contains(cut.output, "truncated")) << cut.output;
    EXPECT_FALSE(Contains(cut.output, "Loaded scene")) << "nothing is played\n" << cut.output;

    // The same content with one scene file more.
    std::ofstream(content.Path() / "scenes" / "level9.json") << R"({"objects": []})";
    // Here the recording is whole and the content has changed. The added scene was not entered in
    // the build list, so its mere presence in the folder has to be enough for the refusal.
    RunResult other = RunGame("--replay " + file + " --content " + content.Path().string());
    EXPECT_EQ(other.status, 2) << other.output;
    EXPECT_TRUE(Contains(other.output, "recorded with other content")) << other.output;
    EXPECT_FALSE(Contains(other.output, "Loaded scene")) << other.output;
}

}  // namespace
