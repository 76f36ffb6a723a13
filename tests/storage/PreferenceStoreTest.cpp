#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/ProgramEnd.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/support/HeadlessFixture.h"

// While set, fsync of a folder (or of a file) fails with this errno.
std::atomic<int> gFolderFsyncError{0};
std::atomic<int> gFileFsyncError{0};
// While set, called with the file by every fsync of a file, before it flushes. Set while no
// write runs: handing a write over orders it before the writer's use.
std::function<void(int)> gOnFileFsync;

// Stands in for the C library's fsync in this test program.
extern "C" int fsync(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        if (!S_ISDIR(info.st_mode) && gOnFileFsync) gOnFileFsync(fd);
        int error = S_ISDIR(info.st_mode) ? gFolderFsyncError.load() : gFileFsyncError.load();
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    using Fsync = int (*)(int);
    static Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// Makes a folder refuse new files while it lives: by its mode, or, for a user whom modes do not
// stop (root), by the file system's immutable flag. Works() is false when neither can be done.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        if (!CanCreateFile()) return;
        fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ReadOnlyFolder() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
        fs::permissions(folder_, fs::perms::owner_all);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Works() const { return !CanCreateFile(); }

private:
    bool CanCreateFile() const {
        fs::path probe = folder_ / "probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    fs::path folder_;
    int fd_ = -1;
    bool immutable_ = false;
};

using testing_support::ReadFile;

// Holds the store's writer inside its write of the file, just before the flush, until Open();
// records the text of every file written.
class WriteGate {
public:
    WriteGate() {
        gOnFileFsync = [this](int fd) {
            // The file is open for writing only: it is read again through its name.
            const std::string text = testing_support::ReadFile("/proc/self/fd/" + std::to_string(fd));
            std::unique_lock lock(mutex_);
            written_.push_back(text);
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        };
    }
    ~WriteGate() {
        Open();
        gOnFileFsync = nullptr;
    }
    WriteGate(const WriteGate&) = delete;
    WriteGate& operator=(const WriteGate&) = delete;
    // Waits until `count` writes have reached the gate.
    void AwaitWrites(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return written_.size() >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> written_;
    bool open_ = false;
};

class PreferenceStoreTest : public testing_support::HeadlessFixture {
protected:
    PreferenceStore& Store() { return Runtime().GetSystem<PreferenceStore>(); }
    // Frames, then a wait for the store's writer, so that what the frames wrote (and how the
    // writes went) can be read back.
    void Step(int frames = 1) {
        HeadlessFixture::Step(frames);
        Store().Flush();
    }
    fs::path File() const { return dataDir.Path() / PreferenceStore::kFileName; }
    int LogLines(engine::LogLevel level, std::string_view fragment) const {
        int lines = 0;
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == level && e.message.find(fragment) != std::string::npos) ++lines;
        return lines;
    }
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
    Store().Flush();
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

// The lock file left by an earlier run must not stand in for the check that the folder can
// still be written.
TEST_F(PreferenceStoreTest, AFolderMadeReadOnlyAfterAnEarlierRunIsAnErrorAtStartUp) {
    Store().SetInt("level", 3);
    Step();
    RestartRuntime();
    ASSERT_TRUE(fs::exists(dataDir.Path() / PreferenceStore::kLockFileName));
    ReadOnlyFolder readOnly(dataDir.Path());
    if (!readOnly.Works()) GTEST_SKIP() << "this user can write to any folder here";
    try {
        Store();
        FAIL() << "the store opened on a read-only folder";
    } catch (const engine::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(dataDir.Path().string()), std::string::npos) << e.what();
    }
}

TEST_F(PreferenceStoreTest, ANonFiniteFloatIsRefusedAndLeavesTheStoredValue) {
    Store().SetFloat("volume", 0.5f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Store().SetFloat("volume", bad), std::invalid_argument);
        EXPECT_THROW(Store().SetFloat("fresh", bad), std::invalid_argument);
    }
    EXPECT_FALSE(Store().HasKey("fresh"));
    Step();
    RestartRuntime();
    EXPECT_EQ(Store().GetFloat("volume"), 0.5f);
    EXPECT_TRUE(CorruptFiles().empty());
}

// A number that fits a double but not a float costs only its own key; what is written back
// reads back whole.
TEST_F(PreferenceStoreTest, AStoredFloatBeyondFloatRangeLosesOnlyItsKey) {
    RestartRuntime();
    std::ofstream(File(), std::ios::trunc) << "{\"volume\": 1e39, \"quiet\": -1e39, \"level\": 4, \"speed\": 2.5}";
    RestartRuntime();
    EXPECT_FALSE(Store().HasKey("volume"));
    EXPECT_FALSE(Store().HasKey("quiet"));
    EXPECT_EQ(Store().GetInt("level"), 4);
    EXPECT_EQ(Store().GetFloat("speed"), 2.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "volume"));
    Store().SetInt("coins", 7);
    Step();
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("level"), 4);
    EXPECT_EQ(Store().GetInt("coins"), 7);
    EXPECT_TRUE(CorruptFiles().empty());
}

// Only a missing file is an empty store: a file that is there but cannot be read stops start-up
// and is left as it is.
TEST_F(PreferenceStoreTest, APreferenceFileThatCannotBeReadIsAnErrorAndIsKept) {
    struct Case {
        const char* name;
        bool folderInItsPlace;
    };
    for (const Case c : {Case{"a folder in its place", true}, Case{"no read permission", false}}) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        fs::remove_all(File());
        if (c.folderInItsPlace) {
            fs::create_directory(File());
            std::ofstream(File() / "keep") << "x";
        } else {
            std::ofstream(File()) << "{\"level\": 9}";
            fs::permissions(File(), fs::perms::none);
            if (std::ifstream(File()).good()) {
                fs::permissions(File(), fs::perms::owner_all);
                continue;  // this user reads any file; the case cannot be made here
            }
        }
        RestartRuntime();
        try {
            Store();
            ADD_FAILURE() << "the store opened";
        } catch (const engine::StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(CorruptFiles().empty());
        if (c.folderInItsPlace) {
            EXPECT_TRUE(fs::exists(File() / "keep"));
        } else {
            fs::permissions(File(), fs::perms::owner_all);
            EXPECT_EQ(ReadFile(File()), "{\"level\": 9}");
        }
        RestartRuntime();
        fs::remove_all(File());
    }
}

TEST_F(PreferenceStoreTest, ASaveWhoseFolderFlushFailsIsSavedWithOneWarning) {
    gFolderFsyncError = EIO;
    for (int level = 1; level <= 3; ++level) {
        Store().SetInt("level", level);
        Step();
        EXPECT_FALSE(Store().HasUnsavedChanges());
    }
    gFolderFsyncError = 0;
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "not saved"));
    EXPECT_EQ(LogLines(engine::LogLevel::Warning, "power cut"), 1);
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("level"), 3);
}

// A full disk fails at different steps of a write; it is reported once until a save succeeds.
TEST_F(PreferenceStoreTest, ARepeatedWriteFailureIsLoggedOnceUntilASaveSucceeds) {
    Store().SetInt("level", 1);
    Step();
    // A folder in place of the temporary file makes its creation fail, for any user.
    fs::path temporary = File();
    temporary += engine::kTemporarySuffix;
    auto failAtCreate = [&] { fs::create_directory(temporary); };
    auto failAtFlush = [&] {
        fs::remove(temporary);
        gFileFsyncError = ENOSPC;
    };
    auto heal = [&] {
        fs::remove(temporary);
        gFileFsyncError = 0;
    };
    failAtCreate();
    Store().SetInt("level", 2);
    Step();
    failAtFlush();
    Step();
    failAtCreate();
    Step();
    EXPECT_TRUE(Store().HasUnsavedChanges());
    EXPECT_EQ(LogLines(engine::LogLevel::Error, "not saved"), 1);
    heal();
    Step();
    EXPECT_FALSE(Store().HasUnsavedChanges());
    failAtFlush();
    Store().SetInt("level", 3);
    Step();
    heal();
    EXPECT_EQ(LogLines(engine::LogLevel::Error, "not saved"), 2);
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("level"), 3);
}

// The frame hands its write over and goes on; the writer writes in order, and of the writes
// handed over while it is busy only the newest is written.
TEST_F(PreferenceStoreTest, WritesLandInOrderAndANewerWriteReplacesOneNotStarted) {
    Store().SetInt("level", 1);
    Step();
    WriteGate gate;
    Store().SetInt("level", 2);
    HeadlessFixture::Step();
    gate.AwaitWrites(1);  // the writer holds "level": 2 in the middle of its write
    EXPECT_TRUE(Store().HasUnsavedChanges());
    for (int level = 3; level <= 5; ++level) {
        Store().SetInt("level", level);
        HeadlessFixture::Step();
    }
    Store().SetInt("level", 6);
    Store().Save();
    EXPECT_NE(ReadFile(File()).find("\"level\": 1"), std::string::npos);  // nothing replaced yet
    gate.Open();
    Store().Flush();
    EXPECT_FALSE(Store().HasUnsavedChanges());
    const std::vector<std::string> written = gate.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0].find("\"level\": 2"), std::string::npos) << written[0];
    EXPECT_NE(written[1].find("\"level\": 6"), std::string::npos) << written[1];
    EXPECT_EQ(ReadFile(File()), written[1]);
    RestartRuntime();
    EXPECT_EQ(Store().GetInt("level"), 6);
}

// At the program's end (a signal, the window's close, the page hidden) the write in progress
// and the one that waits are done before the program may go.
TEST_F(PreferenceStoreTest, TheWriteAtTheProgramsEndWaitsForTheWriter) {
    WriteGate gate;
    Store().SetInt("coins", 10);
    Store().Save();
    gate.AwaitWrites(1);
    Store().SetInt("coins", 12);  // waits for the end of the frame
    std::atomic<bool> opened{false};
    std::thread opener([&] {
        gate.AwaitWrites(1);
        opened = true;
        gate.Open();
    });
    engine::Suspend();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Store().HasUnsavedChanges());
    EXPECT_NE(ReadFile(File()).find("\"coins\": 12"), std::string::npos);
    opener.join();
}

}  // namespace
