#include "game/AnalyticsHelper.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/math/Color.h"
#include "engine/services/Analytics.h"
#include "engine/services/LogWindow.h"
#include "engine/services/Social.h"
#include "engine/storage/PreferenceStore.h"

namespace Morvel::Analytics {
namespace {
constexpr const char* kLevelKey = "AH_GA_Level";
constexpr const char* kCategory = "Analytics";
constexpr const char* kGame = "Game";
}  // namespace

void AnalyticsHelper::Init() {
    // Init runs once per launch, and an attempt is never carried over from an earlier one.
    _levelWasStarted = false;
    engine::Analytics::Get().Initialize();
    engine::Social& social = engine::Social::Get();
    // Activation has to follow initialization, so when the service is not ready yet it is left to
    // the callback.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Initialize([] { engine::Social::Get().ActivateApp(); });
    AddLogEntry("Init", "");
}

void AnalyticsHelper::StartLevel() {
    _levelWasStarted = true;
    const std::string name = GetCurrentLevelName();
    AddLogEntry("StartLevel", name);
    engine::Analytics::Get().ProgressionEvent(engine::ProgressionStatus::Start, kGame, name);
}

bool AnalyticsHelper::CompleteLevel() {
    if (!_levelWasStarted) return false;
    const std::string name = GetCurrentLevelName();
    AddLogEntry("CompleteLevel", name);
    engine::Analytics::Get().ProgressionEvent(engine::ProgressionStatus::Complete, kGame, name);
    IncrementLevel();
    _levelWasStarted = false;
    return true;
}

void AnalyticsHelper::FailLevel() {
    if (!_levelWasStarted) return;
    const std::string name = GetCurrentLevelName();
    AddLogEntry("FailLevel", name);
    engine::Analytics::Get().ProgressionEvent(engine::ProgressionStatus::Fail, kGame, name);
    // The counter stays put, so a retry after a failure starts under the same name.
    _levelWasStarted = false;
}

// With nothing stored the count starts at 1, so the first name is Level_1.
int AnalyticsHelper::GetCurrentLevelIndex() { return engine::PreferenceStore::Get().GetInt(kLevelKey, 1); }

// A counter below 1 (a hand-edited store) is kept as it is, but no level is named below Level_1.
std::string AnalyticsHelper::GetCurrentLevelName() {
    return fmt::format("Level_{0}", std::max(GetCurrentLevelIndex(), 1));
}

void AnalyticsHelper::IncrementLevel() {
    // The count stops at the largest int rather than wrapping to a negative one.
    const int count = GetCurrentLevelIndex();
    engine::PreferenceStore::Get().SetInt(kLevelKey, count == std::numeric_limits<int>::max() ? count : count + 1);
}

void AnalyticsHelper::AddLogEntry(const char* key, const std::string& value) {
    engine::LogWindow::Get().Add(key, value, kCategory, engine::Color::Green());
}

}  // namespace Morvel::Analytics
