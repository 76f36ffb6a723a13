/*
 * Exercises the analytics, haptics, social and log window services inside a headless runtime that
 * a test can step frame by frame or restart. Tests drive a service through the reference its Get()
 * returns and then check counters, captured log entries or the analytics file in the data folder.
 * RestartRuntime() stands for a new launch: the data folder carries over, and the tests call Get()
 * again afterwards instead of using the earlier reference.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/LogWindow.h"
#include "engine/services/Social.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::ProgressionStatus;

class ServicesTest : public testing_support::HeadlessFixture {
protected:
    // Parses every line as a JSON document of its own, so a blank or half-written line throws and
    // fails the test. The ordered JSON type keeps keys as they stand in the text, which the key
    // order check relies on. A file that does not exist gives an empty list.
    std::vector<nlohmann::ordered_json> AnalyticsLines() {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dataDir.Path() / engine::Analytics::kFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
};

TEST_F(ServicesTest, AnalyticsWritesOneLinePerEventInOrderAndFlushesEach) {
    auto& analytics = engine::Analytics::Get();
    EXPECT_FALSE(analytics.IsInitialized());
    analytics.Initialize();
    EXPECT_TRUE(analytics.IsInitialized());
    analytics.ProgressionEvent(ProgressionStatus::Start, "Game", "Level_1");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Game", "Level_1");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Game", "Level_2", "Stage_3");
    // Read while the service is still open: every line is already on disk.
    std::vector<nlohmann::ordered_json> lines = AnalyticsLines();
    // Stops the test here on a wrong count, because the code below indexes the lines and the three
    // statuses.
    ASSERT_EQ(lines.size(), 3u);
    const char* statuses[] = {"start", "complete", "fail"};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> keys;
        for (auto& [key, value] : lines[i].items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "status", "levels"}));
        EXPECT_EQ(lines[i]["status"], statuses[i]);
        EXPECT_EQ(lines[i]["time"].get<std::string>().size(), 24u);  // 2026-01-31T12:00:00.250Z
    }
    // A braced list of plain strings builds a JSON array, so this also shows that an event without
    // a third level writes two entries and no empty one.
    EXPECT_EQ(lines[0]["levels"], nlohmann::ordered_json({"Game", "Level_1"}));
    EXPECT_EQ(lines[2]["levels"], nlohmann::ordered_json({"Game", "Level_2", "Stage_3"}));

    // A later launch appends.
    RestartRuntime();
    engine::Analytics::Get().Initialize();
    engine::Analytics::Get().ProgressionEvent(ProgressionStatus::Start, "Game", "Level_2");
    // Three lines from the first launch plus this one; a file truncated on opening would hold only
    // 1.
    EXPECT_EQ(AnalyticsLines().size(), 4u);
}

TEST_F(ServicesTest, HapticsFlagGatesTapsAndIsOnAtEveryLaunch) {
    auto& haptics = engine::Haptics::Get();
    EXPECT_TRUE(haptics.Enabled());
    haptics.Play(engine::HapticStrength::Light);
    haptics.SetEnabled(false);
    haptics.Play(engine::HapticStrength::Heavy);
    haptics.SetEnabled(true);
    haptics.Play(engine::HapticStrength::Heavy);
    // Light and the second Heavy count, while the Heavy played with the flag off does not: 2 in
    // all, 1 of them Heavy.
    EXPECT_EQ(haptics.PlayCount(), 2);
    EXPECT_EQ(haptics.PlayCount(engine::HapticStrength::Heavy), 1);
    // Turned off just before the restart, so that finding it on afterwards shows the setting is
    // not carried over.
    haptics.SetEnabled(false);
    RestartRuntime();
    EXPECT_TRUE(engine::Haptics::Get().Enabled());
}

TEST_F(ServicesTest, HapticsDeviceFeelsOnlyTheTapsTheFlagLetsThrough) {
    struct RecordingDevice final : engine::HapticsDevice {
        // The service takes ownership of the device, so the taps go through a pointer into a
        // vector that the test can still read.
        std::vector<engine::HapticStrength>* felt;
        explicit RecordingDevice(std::vector<engine::HapticStrength>* out) : felt(out) {}
        void Vibrate(engine::HapticStrength strength) override { felt->push_back(strength); }
    };
    std::vector<engine::HapticStrength> felt;
    auto& haptics = engine::Haptics::Get();
    haptics.SetDevice(std::make_unique<RecordingDevice>(&felt));
    haptics.Play(engine::HapticStrength::Medium);
    haptics.SetEnabled(false);
    haptics.Play(engine::HapticStrength::Heavy);
    haptics.SetEnabled(true);
    haptics.Play(engine::HapticStrength::Light);
    EXPECT_EQ(felt, (std::vector{engine::HapticStrength::Medium, engine::HapticStrength::Light}));
    EXPECT_EQ(haptics.PlayCount(), 2);
}

TEST_F(ServicesTest, SocialCompletesInitialisationOnTheNextFrame) {
    auto& social = engine::Social::Get();
    int completions = 0;
    social.Initialize([&] {
        ++completions;
        engine::Social::Get().ActivateApp();
    });
    // Initialize() must return before the callback runs; the Step() below is what completes it.
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completions, 1);
    social.Initialize([&] { ++completions; });  // already initialised: at once
    EXPECT_EQ(completions, 2);
    // One more frame shows that neither callback is queued to run again. Only the first one calls
    // ActivateApp(), hence a single activation.
    Step();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(social.ActivationCount(), 1);
}

TEST_F(ServicesTest, LogWindowKeepsTheLatestEntriesAndMirrorsThemToTheLog) {
    auto& window = engine::LogWindow::Get();
    window.Add("StartLevel", "Level_1", "Analytics", engine::Color::Green());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Analytics] StartLevel: Level_1"));
    // With StartLevel already in the window this makes kCapacity + 1 entries, so the oldest is
    // dropped and k0 moves to index 0.
    for (size_t i = 0; i < engine::LogWindow::kCapacity; ++i)
        window.Add("k" + std::to_string(i), "", "Test", engine::Color::White());
    ASSERT_EQ(window.Count(), engine::LogWindow::kCapacity);
    EXPECT_EQ(window.Entry(0).key, "k0");
    EXPECT_EQ(window.Entry(window.Count() - 1).key, "k" + std::to_string(engine::LogWindow::kCapacity - 1));
    EXPECT_FALSE(window.Visible());
}

}  // namespace
