// The content generators in scripts/generators/, each run into an empty temporary folder: every
// file one writes must be, byte for byte, the checked-in file at the same path, so the shipped
// content and icons are what their generators make of them.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRepository = fs::path(ELEMENT_RUN_CONTENT_DIR).parent_path();

// The first file below `written`, in path order, that is not the same as the file at its path
// below `checkedIn`: "content/build.json, unlike the checked-in file" or "content/new.json, which
// is not checked in"; "" when all of them are.
std::string FirstDifference(const fs::path& written, const fs::path& checkedIn) {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(written))
        if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(written));
    for (const fs::path& file : files) {
        if (!fs::is_regular_file(checkedIn / file)) return file.generic_string() + ", which is not checked in";
        if (testing_support::ReadFile(written / file) != testing_support::ReadFile(checkedIn / file))
            return file.generic_string() + ", unlike the checked-in file";
    }
    return "";
}

TEST(FirstDifferenceTest, NamesTheFirstFileInPathOrderThatDiffersOrIsNew) {
    testing_support::TempDir checkedIn;
    checkedIn.Write("content/build.json", "{}\n");
    checkedIn.Write("content/scenes/level1.json", "level 1\n");
    checkedIn.Write("content/scenes/level2.json", "level 2\n");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> written;
        const char* expected;
    };
    const Case cases[] = {
        {"the same files", {{"content/scenes/level2.json", "level 2\n"}, {"content/build.json", "{}\n"}}, ""},
        {"one byte more",
         {{"content/build.json", "{}\n"}, {"content/scenes/level1.json", "level 1\n\n"}},
         "content/scenes/level1.json, unlike the checked-in file"},
        {"two differ: the first named",
         {{"content/scenes/level2.json", "level two\n"}, {"content/scenes/level1.json", "level one\n"}},
         "content/scenes/level1.json, unlike the checked-in file"},
        {"a file the repository lacks",
         {{"content/scenes/level3.json", "level 3\n"}},
         "content/scenes/level3.json, which is not checked in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir written;
        for (const auto& [path, text] : c.written) written.Write(path, text);
        EXPECT_EQ(FirstDifference(written.Path(), checkedIn.Path()), c.expected);
    }
}

class GeneratorTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratorTest, WritesExactlyTheCheckedInFiles) {
    const std::string generator = GetParam();
    testing_support::TempDir out;
    // -B: no bytecode written beside the scripts in the source tree.
    const std::string command = "python3 -B '" + (kRepository / "scripts/generators" / generator).string() + "' '" +
                                out.Path().string() + "' 2>&1";
    const app_tests::ProgramRun run = app_tests::RunCommand(command);
    ASSERT_EQ(run.status, 0) << generator << " failed:\n" << run.output;
    ASSERT_FALSE(fs::is_empty(out.Path())) << generator << " wrote nothing into " << out.Path();
    const std::string difference = FirstDifference(out.Path(), kRepository);
    EXPECT_TRUE(difference.empty()) << generator << " writes " << difference << ": commit what it writes, or mend it";
}

INSTANTIATE_TEST_SUITE_P(Generators, GeneratorTest,
                         testing::Values("make_levels.py", "make_finish_prefab.py", "make_legacy_content.py",
                                         "draw_sprites.py", "draw_icon.py"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return fs::path(test.param).stem().string();
                         });

}  // namespace
