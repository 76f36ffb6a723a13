#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PreferenceStoreTest : public testing_support::HeadlessFixture {
protected:
    PreferenceStore& Store() { return Runtime().GetSystem<PreferenceStore>(); }
    fs::path File() const { return dataDir.Path() / PreferenceStore::kFileName; }
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataDir.Path()))
            if (entry.path().filename().string().starts_with("prefs.corrupt-")) found.push_back(entry.path());
        return found;
    }
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartWithTheirTypes) {
    Store().SetInt("AH_GA_Level", 3);
    Store().SetFloat("volume", 0.1f);
    Store().SetString("Data", "{\"Game\":{\"Level\":{\"value\":1}}}");
    Store().SetString("name", "Ünïcode ✓");
    Step();
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("AH_GA_Level", 1), 3);
    EXPECT_EQ(Store().GetFloat("volume"), 0.1f);
    EXPECT_EQ(Store().GetString("Data"), "{\"Game\":{\"Level\":{\"value\":1}}}");
    EXPECT_EQ(Store().GetString("name"), "Ünïcode ✓");
    // A key read as another type gives the default.
    EXPECT_EQ(Store().GetInt("Data", 7), 7);
    EXPECT_EQ(Store().GetString("AH_GA_Level", "d"), "d");
    EXPECT_EQ(Store().GetInt("missing", 1), 1);
    EXPECT_FALSE(Store().HasKey("missing"));
}

TEST_F(PreferenceStoreTest, ChangesAreWrittenAtTheEndOfTheirFrameAndSaveWritesAtOnce) {
    Store().SetInt("a", 1);
    Store().SetInt("a", 2);
    Store().SetInt("b", 3);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(Store().HasUnsavedChanges());
    Step();
    EXPECT_FALSE(Store().HasUnsavedChanges());
    EXPECT_NE(ReadFile(File()).find("\"a\": 2"), std::string::npos);

    Store().SetInt("a", 5);
    Store().Save();
    EXPECT_FALSE(Store().HasUnsavedChanges());
    EXPECT_NE(ReadFile(File()).find("\"a\": 5"), std::string::npos);

    Store().DeleteKey("a");
    Step();
    RestartRuntime();
    EXPECT_FALSE(Store().HasKey("a"));
    EXPECT_EQ(Store().GetInt("b"), 3);
    Store().DeleteAll();
    Step();
    RestartRuntime();
    EXPECT_FALSE(Store().HasKey("b"));
}

TEST_F(PreferenceStoreTest, PendingChangesAreWrittenWhenTheRuntimeCloses) {
    Store().SetInt("coins", 12);
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("coins"), 12);
}

// A crash after the temporary file was written but before the rename: the old file is whole,
// the leftover is ignored and removed.
TEST_F(PreferenceStoreTest, ACrashBeforeTheRenameLeavesTheOldFile) {
    Store().SetInt("level", 4);
    Store().Save();
    RestartRuntime();  // the store is reopened below, after the "crash"
    fs::path leftover = File();
    leftover += engine::kTemporarySuffix;
    std::ofstream(leftover) << "{\"level\": 5";  // a half-written temporary file
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("level"), 4);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(CorruptFiles().empty());
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"torn", "{\"level\": 4, \"Da"},
        {"empty", ""},
        {"binary", std::string("\x00\xff\xfe\x01prefs", 9)},
        {"not an object", "[1, 2, 3]"},
        {"hand-edited value", "{\"level\": 4, \"sound\": true}"},
        {"invalid UTF-8", "{\"name\": \"\xc3\x28\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime();  // closes the store of the previous case
        for (const fs::path& p : CorruptFiles()) fs::remove(p);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.text;
        log.Clear();
        RestartRuntime();
        EXPECT_FALSE(Store().HasKey("level"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "moved to"));
        std::vector<fs::path> aside = CorruptFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.text);  // kept byte for byte
        EXPECT_FALSE(fs::exists(File()));
        Store().SetInt("level", 1);
        Step();
        EXPECT_EQ(CorruptFiles().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, ASecondStoreOnTheSameFolderIsRefused) {
    Store();
    try {
        PreferenceStore second(Runtime());
        FAIL() << "the second store opened";
    } catch (const engine::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(dataDir.Path().string()), std::string::npos) << e.what();
    }
}

TEST_F(PreferenceStoreTest, AFolderThatCannotBeWrittenIsAnErrorAtStartUp) {
    // A plain file where the folder should be: nothing can be created inside it.
    fs::path blocked = dataDir.Path() / "blocked";
    std::ofstream(blocked) << "x";
    Runtime().SetDataDirectory(blocked / "data");
    try {
        Store();
        FAIL() << "the store opened";
    } catch (const engine::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find((blocked / "data").string()), std::string::npos) << e.what();
    }
}

}  // namespace
