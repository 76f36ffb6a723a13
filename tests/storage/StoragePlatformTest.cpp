/*
 * Checks when and on which thread storage calls the platform's keep hook after a file write. Each
 * test installs a platform through Tell(), writes through FileWriter or WriteFileAtomically, and
 * then inspects gKept, where the hook records its thread and the file's contents at that moment.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/StoragePlatform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each call of the keep hook: the thread it ran on and what the written file held then.
// Written by the writer's thread only while the test waits for it.
struct Kept {
    std::thread::id thread;
    std::string contents;
};
fs::path gWritten;
std::vector<Kept> gKept;
// The hook receives no arguments, so the path to read and the list to fill are globals.
void RecordKeep() { gKept.push_back({std::this_thread::get_id(), ReadAll(gWritten)}); }

// Each test tells storage of a platform of its own; the desktop's comes back after it.
class StoragePlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive each test, so they are reset before it runs.
        gKept.clear();
        gWritten = dir_.Path() / "prefs.json";
    }
    void TearDown() override { engine::SetStoragePlatform(engine::StoragePlatform{}); }

    static void Tell(bool writeOnAThread) {
        engine::StoragePlatform platform;
        platform.writeOnAThread = writeOnAThread;
        platform.keepWrittenFiles = RecordKeep;
        engine::SetStoragePlatform(platform);
    }

    testing_support::TempDir dir_;
};

TEST_F(StoragePlatformTest, WithoutThreadsAWriteIsDoneAndKeptBeforeWriteReturns) {
    Tell(false);
    engine::FileWriter writer(gWritten);
    std::string contents = "{\"a\":1}";
    writer.Write(contents);

    // Checked without a Wait(): the write has to be over by the time Write() returns.
    EXPECT_FALSE(writer.Busy());
    ASSERT_EQ(gKept.size(), 1u);
    EXPECT_EQ(gKept[0].thread, std::this_thread::get_id());
    // The hook reads the final path, so finding the new text there means the file was in place
    // before the hook ran.
    EXPECT_EQ(gKept[0].contents, "{\"a\":1}");
    const std::optional<engine::AtomicWriteResult> result = writer.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->durable) << result->error;
}

TEST_F(StoragePlatformTest, WithThreadsTheWriterThreadKeepsEachWriteOnceItIsInPlace) {
    Tell(true);
    engine::FileWriter writer(gWritten);
    for (const char* text : {"1", "2"}) {
        std::string contents = text;
        writer.Write(contents);
        // Waiting each time lets "1" finish before "2" is handed over, so both reach the hook, and
        // gKept is not read while the writer's thread may add to it.
        writer.Wait();
    }
    ASSERT_EQ(gKept.size(), 2u);
    EXPECT_NE(gKept[0].thread, std::this_thread::get_id());
    // One thread serves both writes instead of a new one for each.
    EXPECT_EQ(gKept[1].thread, gKept[0].thread);
    EXPECT_EQ(gKept[0].contents, "1");
    EXPECT_EQ(gKept[1].contents, "2");
}

TEST_F(StoragePlatformTest, AFailedWriteIsNotKept) {
    Tell(false);
    // The parent folder does not exist, so the file cannot be created and the hook must stay
    // silent.
    const engine::AtomicWriteResult result = engine::WriteFileAtomically(dir_.Path() / "missing" / "prefs.json", "{}");
    EXPECT_FALSE(result.replaced);
    EXPECT_TRUE(gKept.empty());
}

}  // namespace
