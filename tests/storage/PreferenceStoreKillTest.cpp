#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

// A payload that grows with the counter, so that a torn file cannot pass as a whole one.
std::string PayloadFor(int counter) { return std::string(100 + counter % 400, static_cast<char>('a' + counter % 26)); }

// Runs in the child: continues counting from the stored value, saving after every step and
// telling the parent each value that the store's writer has finished writing.
[[noreturn]] void WriteForever(const fs::path& folder, int ackFd) {
    engine::LogCapture quiet;
    engine::Runtime runtime;
    runtime.SetDataDirectory(folder);
    auto& store = runtime.GetSystem<engine::PreferenceStore>();
    for (int32_t counter = store.GetInt("counter") + 1;; ++counter) {
        store.SetInt("counter", counter);
        store.SetString("payload", PayloadFor(counter));
        store.Save();
        store.Flush();
        if (::write(ackFd, &counter, sizeof counter) != sizeof counter) ::_exit(1);
    }
}

TEST(PreferenceStoreKillTest, AKilledWriterLeavesTheOldOrTheNewValue) {
    testing_support::TempDir folder;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    int32_t acknowledged = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(folder.Path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The writer is killed while it writes: after its first save, at a random moment.
        int32_t value;
        ASSERT_EQ(::read(pipeFds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "round " << round;
        acknowledged = value;
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
        ::close(pipeFds[0]);

        fs::path file = folder.Path() / engine::PreferenceStore::kFileName;
        const std::string text = testing_support::ReadFile(file);
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "round " << round << ": torn file:\n" << text;
        int counter = j.at("counter").get<int>();
        // The last acknowledged write, or the one in flight when the writer died.
        ASSERT_TRUE(counter == acknowledged || counter == acknowledged + 1)
            << "round " << round << ": file holds " << counter << ", last saved " << acknowledged;
        ASSERT_EQ(j.at("payload").get<std::string>(), PayloadFor(counter)) << "round " << round;
        acknowledged = counter;
    }
}

}  // namespace
