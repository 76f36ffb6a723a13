#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using app_tests::ReadFile;
using app_tests::RunCommand;

// Mesa's driver and the sound libraries leak on unload; that is not ours to report.
constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";

// The value of `key` in a desktop entry, or "" when it has none.
std::string DesktopValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    const std::string data = ReadFile(file);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

// Installs the build's program into `prefix` (only `component` when one is given) and returns
// cmake's output, empty when it succeeded.
std::string Install(const fs::path& prefix, const std::string& component = "") {
    const std::string what = component.empty() ? " --strip" : " --component " + component;
    const auto install = RunCommand(std::string(ELEMENT_RUN_CMAKE) + " --install " + ELEMENT_RUN_BUILD_DIR +
                                    " --prefix " + prefix.string() + what + " 2>&1");
    return install.status == 0 ? "" : install.output;
}

// The game installed into a temporary prefix and then moved to another folder, as a copied or
// unpacked tree would be, runs with the content installed beside it.
TEST(InstallTest, AMovedTreeRunsTheMainSceneFromTheContentInstalledBesideIt) {
    testing_support::TempDir folder, data;
    const fs::path staged = folder.Path() / "staged", tree = folder.Path() / "moved";
    ASSERT_EQ(Install(staged), "");
    fs::rename(staged, tree);
    const std::string game = kNoLeakCheck + (tree / "bin" / "element-run").string();

    const auto check = RunCommand(game + " --check 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("in " + (tree / "share" / "element-run").string()), std::string::npos) << check.output;

    const auto run = RunCommand(game + " --headless --frames 120 --data-dir " + data.Path().string() + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Loaded scene 0 'scenes/main.json'"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    // --content still chooses the folder.
    testing_support::TempDir content;
    content.Write("build.json", R"({"scenes": ["scenes/start.json"]})");
    content.Write("scenes/start.json", R"({"objects": [{"id": "hero", "name": "Hero"}]})");
    const auto chosen = RunCommand(game + " --headless --frames 3 --data-dir " + data.Path().string() + " --content " +
                                   content.Path().string() + " 2>&1");
    EXPECT_EQ(chosen.status, 0) << chosen.output;
    EXPECT_NE(chosen.output.find("Loaded scene 0 'scenes/start.json'"), std::string::npos) << chosen.output;
}

TEST(InstallTest, TheDesktopEntryNamesTheProgramAndAnIconInEverySize) {
    testing_support::TempDir prefix;
    ASSERT_EQ(Install(prefix.Path(), "desktop"), "");
    const fs::path desktop = prefix.Path() / "share" / "applications" / "element-run.desktop";
    const std::string entry = ReadFile(desktop);
    ASSERT_FALSE(entry.empty()) << desktop;
    EXPECT_EQ(DesktopValue(entry, "Name"), "Element Run");
    EXPECT_EQ(DesktopValue(entry, "Exec"), fs::path(ELEMENT_RUN_BINARY).filename().string());
    const std::string icon = DesktopValue(entry, "Icon") + ".png";
    for (uint32_t size : {64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(folder);
        EXPECT_EQ(PngSize(prefix.Path() / "share" / "icons" / "hicolor" / folder / "apps" / icon),
                  std::make_pair(size, size));
    }
    if (RunCommand("command -v desktop-file-validate").status != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    const auto validate = RunCommand("desktop-file-validate " + desktop.string() + " 2>&1");
    EXPECT_EQ(validate.status, 0) << validate.output;
    EXPECT_EQ(validate.output, "") << "its hints and warnings count too";
}

}  // namespace
