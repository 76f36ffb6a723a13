/*
 * Runs the game as a whole program with different command lines and judges it by its exit status
 * and printed output. The statuses expected here are 0 for a normal run, 2 for refused arguments,
 * 3 for a content error and 5 for a storage error. Tests that need special content write a small
 * content folder first, and runs are kept short by a frame count or by arguments that end the
 * program at once. Temporary folders keep saved data of one test away from the others.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

using app_tests::RunGame;
using RunResult = app_tests::ProgramRun;

class CommandLineTest : public ::testing::Test {
protected:
    testing_support::TempDir data;
    testing_support::TempDir content;
    // Not for runs that should succeed with --level, since that option refuses --data-dir.
    std::string Common() const { return "--headless --data-dir " + data.Path().string(); }
};

TEST_F(CommandLineTest, HelpVersionAndBadArguments) {
    EXPECT_EQ(RunGame("--help").status, 0);
    RunResult version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("element-run"), std::string::npos);
    EXPECT_EQ(RunGame("--frames -3").status, 2);
    EXPECT_EQ(RunGame("--no-such-option").status, 2);
    EXPECT_EQ(RunGame("--log-level loud").status, 2);
    // A scene path that climbs out with '..' is refused as a bad argument, status 2, and not
    // reported as a content error, status 3.
    EXPECT_EQ(RunGame(Common() + " --scene ../secret").status, 2);
}

TEST_F(CommandLineTest, RunsTheMainSceneForSomeFramesAndLogsTheSceneLoad) {
    RunResult r = RunGame(Common() + " --frames 5");
    EXPECT_EQ(r.status, 0) << r.output;
    // The number is the scene's index in the build list, where the main scene comes first.
    EXPECT_NE(r.output.find("Loaded scene 0 'scenes/main.json'"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, AContentErrorExitsWith3AndNamesFileObjectAndField) {
    content.Write("build.json", R"({"scenes": ["scenes/main.json"]})");
    content.Write("scenes/main.json", R"({"objects": [{"id": "hero", "components": [{"type": "NoSuchThing"}]}]})");
    RunResult r = RunGame(Common() + " --frames 1 --content " + content.Path().string());
    EXPECT_EQ(r.status, 3) << r.output;
    // The whole chain is compared: file, object id, field with its zero-based index, then the
    // reason.
    EXPECT_NE(
        r.output.find("scenes/main.json: object 'hero': field 'components[0]': unknown component type 'NoSuchThing'"),
        std::string::npos)
        << r.output;
}

TEST_F(CommandLineTest, ADataFolderThatCannotBeUsedStopsTheGameAtStartUp) {
    // An ordinary file takes the place of the folder, so the game can neither open nor create a
    // folder at that path.
    auto notAFolder = data.Write("occupied", "a file where the data folder should be");
    RunResult r = RunGame("--headless --frames 1 --data-dir " + notAFolder.string());
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.output.find("storage error"), std::string::npos) << r.output;
}

// Any content file the game reads at start-up, with a number beyond double range or a value
// nested far too deep where a string belongs: a content error naming the file, with a short
// message, never a crash.
TEST_F(CommandLineTest, ContentThatCannotBeReadExitsWith3NamingTheFile) {
    // 30000 nested arrays stand where an id string belongs, 60000 characters in all, which tests
    // both the parser's depth and the length of the message.
    const std::string deepId = std::string(30000, '[') + std::string(30000, ']');
    const std::string mainScene = R"({"objects": [{"id": "hero"}]})";
    struct Case {
        const char* file;
        std::string text;
        std::string scene;  // the main scene, when the case needs its own
    };
    // 1e400 is valid JSON but lies beyond the largest double, about 1.8e308. The prefab and
    // animator cases bring their own scene because those files are read only when a scene refers
    // to them; the sound and physics files are expected to be read with a plain one.
    const Case cases[] = {
        {"build.json", R"({"scenes": ["scenes/main.json"], "x": 1e400})", mainScene},
        {"scenes/main.json", R"({"objects": [{"id": "hero", "transform": {"position": [0, 1e400, 0]}}]})", ""},
        {"scenes/main.json", R"({"objects": [{"id": )" + deepId + "}]}", ""},
        {"prefabs/coin.json", R"({"objects": [{"id": "coin", "transform": {"scale": 1e400}}]})",
         R"({"objects": [{"id": "c", "prefab": "prefabs/coin.json"}]})"},
        {"animations/hero.json", R"({"speed": 1e400})",
         R"({"objects": [{"id": "hero", "components": [{"type": "Animator", "controller": "animations/hero.json"}]}]})"},
        {"sounds/effects.json", R"({"coin": {"volume": 1e400}})", mainScene},
        {"physics.json", R"({"gravity": [0, -1e400, 0]})", mainScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new folder for each case, so that a faulty file from one case can't cause the error in
        // the next.
        testing_support::TempDir folder;
        folder.Write("build.json", R"({"scenes": ["scenes/main.json"]})");
        if (!c.scene.empty()) folder.Write("scenes/main.json", c.scene);
        // Written last so that it replaces a default of the same name, as in the build.json case.
        // Where the main scene itself is faulty, the scene text is empty and this is the only
        // write of that file.
        folder.Write(c.file, c.text);
        RunResult r = RunGame(Common() + " --frames 1 --content " + folder.Path().string());
        EXPECT_EQ(r.status, 3) << r.output.substr(0, 2000);
        // rfind with position 0 matches only at the start, so the error must be the first thing
        // printed.
        EXPECT_EQ(r.output.rfind("content error: ", 0), 0u) << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(std::string(c.file) + ": "), std::string::npos) << r.output.substr(0, 2000);
        // The limit covers the entire output; a message that quoted the nested id would exceed it
        // many times over.
        EXPECT_LT(r.output.size(), 1000u) << r.output.substr(0, 2000);
    }
}

// A content folder with the game's managers in the main scene, one build-list level, and a
// level file that is not in the build list.
void WriteLevelContent(const testing_support::TempDir& folder) {
    folder.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/level1.json"]})");
    folder.Write("scenes/main.json", R"({"objects": [
        {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
        {"id": "levels", "name": "Levels", "components": [{"type": "SceneLevelsProvider"}, {"type": "LevelsController"}]},
        {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem"}]}]})");
    folder.Write("scenes/level1.json", R"({"objects": [{"id": "l", "name": "Level 1"}]})");
    // Left out of build.json above, so only a direct request by path can load it.
    folder.Write("scenes/draft.json", R"({"objects": [{"id": "d", "name": "Draft"}]})");
}

TEST_F(CommandLineTest, LevelPlaysALevelFileBesideTheMainSceneAndLeavesTheSavedDataAlone) {
    WriteLevelContent(content);
    testing_support::TempDir home;
    // Both variables point to the temporary folder, so a save to the default per-user place would
    // land where the test can see it. The usual --data-dir can't be used for this together with
    // --level.
    const std::string environment = "HOME=" + home.Path().string() + " XDG_DATA_HOME=" + home.Path().string();
    RunResult r = RunGame("--headless --frames 20 --content " + content.Path().string() + " --level scenes/draft.json",
                          environment);
    EXPECT_EQ(r.status, 0) << r.output;
    // Index -1 marks a scene that is not in the build list.
    EXPECT_NE(r.output.find("Loaded scene -1 'scenes/draft.json'"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("scenes/level1.json"), std::string::npos) << "the build list's level stays out\n"
                                                                      << r.output;
    EXPECT_NE(r.output.find("OnLevelLoaded"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "nothing written to the per-user data folder";
}

TEST_F(CommandLineTest, LevelRefusesPathsThatAreNotSceneFilesInTheContentFolder) {
    WriteLevelContent(content);
    testing_support::TempDir outside;
    // The file is a valid scene, so a refusal must come from where it lies and not from what it
    // contains.
    const auto secret = outside.Write("secret.json", R"({"objects": []})");
    // By its path the link lies inside the content folder; only following it shows that the file
    // is elsewhere.
    std::filesystem::create_symlink(secret, content.Path() / "scenes" / "link.json");
    const char* paths[] = {
        "../secret.json", "scenes/../../secret.json", "scenes/link.json", "scenes/missing.json", "scenes", "''"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        RunResult r = RunGame("--headless --frames 1 --content " + content.Path().string() + " --level " + path);
        // Status 2 and no 'Loaded scene' line together show that the path is refused before any
        // scene is loaded.
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("--level"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Loaded scene"), std::string::npos) << r.output;
    }
    RunResult absolute =
        RunGame("--headless --frames 1 --content " + content.Path().string() + " --level " + secret.string());
    EXPECT_EQ(absolute.status, 2) << absolute.output;
    // The same level file is accepted in the test above, so here the refusal is due to --data-dir
    // alone.
    EXPECT_EQ(RunGame(Common() + " --level scenes/draft.json --content " + content.Path().string()).status, 2)
        << "--data-dir is not taken with --level";
}

TEST_F(CommandLineTest, ATapAtAFrameStartsTheRunAndNeedsFramesBeyondIt) {
    RunResult tapped = RunGame(Common() + " --frames 80 --tap-at 60");  // once the level has faded in
    EXPECT_EQ(tapped.status, 0) << tapped.output;
    EXPECT_NE(tapped.output.find("GameC.StartRun()"), std::string::npos) << tapped.output;
    RunResult untouched = RunGame(Common() + " --frames 60");
    EXPECT_EQ(untouched.output.find("GameC.StartRun()"), std::string::npos) << "no run without a tap";
    // The tap frame must be above 0 and below the frame count, which has to be given: 60 of 80 is
    // taken, while 30 of 30, 10 without a count and 0 of 30 are refused.
    EXPECT_EQ(RunGame(Common() + " --frames 30 --tap-at 30").status, 2);
    EXPECT_EQ(RunGame(Common() + " --tap-at 10").status, 2);
    EXPECT_EQ(RunGame(Common() + " --frames 30 --tap-at 0").status, 2);
}

}  // namespace
