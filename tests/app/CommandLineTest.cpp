#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "tests/support/HeadlessFixture.h"

namespace {

struct RunResult {
    int status;
    std::string output;  // standard output and standard error together
};

RunResult RunGame(const std::string& arguments) {
    std::string command = std::string(ELEMENT_RUN_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class CommandLineTest : public ::testing::Test {
protected:
    testing_support::TempDir data;
    testing_support::TempDir content;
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
    EXPECT_EQ(RunGame(Common() + " --scene ../secret").status, 2);
}

TEST_F(CommandLineTest, RunsTheMainSceneForSomeFramesAndLogsTheSceneLoad) {
    RunResult r = RunGame(Common() + " --frames 5");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Loaded scene 0 'scenes/main.json'"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, AContentErrorExitsWith3AndNamesFileObjectAndField) {
    content.Write("build.json", R"({"scenes": ["scenes/main.json"]})");
    content.Write("scenes/main.json", R"({"objects": [{"id": "hero", "components": [{"type": "NoSuchThing"}]}]})");
    RunResult r = RunGame(Common() + " --frames 1 --content " + content.Path().string());
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("scenes/main.json: object 'hero': field 'components[0]': unknown component type 'NoSuchThing'"),
              std::string::npos)
        << r.output;
}

TEST_F(CommandLineTest, ADataFolderThatCannotBeUsedStopsTheGameAtStartUp) {
    auto notAFolder = data.Write("occupied", "a file where the data folder should be");
    RunResult r = RunGame("--headless --frames 1 --data-dir " + notAFolder.string());
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.output.find("storage error"), std::string::npos) << r.output;
}

// Any content file the game reads at start-up, with a number beyond double range or a value
// nested far too deep where a string belongs: a content error naming the file, with a short
// message, never a crash.
TEST_F(CommandLineTest, ContentThatCannotBeReadExitsWith3NamingTheFile) {
    const std::string deepId = std::string(30000, '[') + std::string(30000, ']');
    const std::string mainScene = R"({"objects": [{"id": "hero"}]})";
    struct Case {
        const char* file;
        std::string text;
        std::string scene;  // the main scene, when the case needs its own
    };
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
        testing_support::TempDir folder;
        folder.Write("build.json", R"({"scenes": ["scenes/main.json"]})");
        if (!c.scene.empty()) folder.Write("scenes/main.json", c.scene);
        folder.Write(c.file, c.text);
        RunResult r = RunGame(Common() + " --frames 1 --content " + folder.Path().string());
        EXPECT_EQ(r.status, 3) << r.output.substr(0, 2000);
        EXPECT_EQ(r.output.rfind("content error: ", 0), 0u) << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(std::string(c.file) + ": "), std::string::npos) << r.output.substr(0, 2000);
        EXPECT_LT(r.output.size(), 1000u) << r.output.substr(0, 2000);
    }
}

}  // namespace
