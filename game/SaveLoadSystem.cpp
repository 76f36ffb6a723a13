#include "game/SaveLoadSystem.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgramEnd.h"
#include "engine/storage/PreferenceStore.h"

void SaveLoadSystem::Awake() {
    MonoSingleton::Awake();
    Load();
    engine::DontDestroyOnLoad(&Owner());
    engine::OnSuspend().Subscribe(this, &SaveLoadSystem::WritePending);
}

void SaveLoadSystem::OnDestroy() {
    engine::OnSuspend().Unsubscribe(this, &SaveLoadSystem::WritePending);
    WritePending();
}

namespace {
// The record's value when it is a number (a hand-edited store) rather than a text, written out;
// empty otherwise. The store answers with the default for a value of another type, so a value
// that two different defaults cannot change is of the type asked for.
std::string StoredNumberText(const engine::PreferenceStore& store, std::string_view key) {
    if (!store.HasKey(key)) return "";
    if (store.GetInt(key, 0) == store.GetInt(key, 1)) return std::to_string(store.GetInt(key));
    if (store.GetFloat(key, 0) == store.GetFloat(key, 1)) return fmt::format("{}", store.GetFloat(key));
    return "";
}
}  // namespace

void SaveLoadSystem::Load() {
    engine::PreferenceStore& store = engine::PreferenceStore::Get();
    std::string text = store.GetString(DataKey, "");
    data = std::make_unique<SaveLoadData>();
    if (text.empty()) {
        if (std::string number = StoredNumberText(store, DataKey); !number.empty())
            KeepUnreadable(number, "is a number, not a record");
        return;
    }
    if (!data->ReadJson(text)) KeepUnreadable(text, "could not be read in full");
}

// A stored record that cannot be read in full is copied under a key of its own before the next
// write replaces it, so the player's progress can still be recovered by hand.
void SaveLoadSystem::KeepUnreadable(const std::string& text, const char* problem) {
    engine::PreferenceStore& store = engine::PreferenceStore::Get();
    std::string key = std::string(DataKey) + ".unreadable";
    for (int n = 2; store.HasKey(key); ++n) key = std::string(DataKey) + ".unreadable." + std::to_string(n);
    store.SetString(key, text);
    engine::Log::Warning(std::string("The stored record ") + problem + "; it was kept under '" + key +
                             "' and unreadable values start anew",
                         this);
}

void SaveLoadSystem::Save() {
    if (delay > 0.0f) {
        needSave = true;
        return;
    }
    WriteNow();
}

void SaveLoadSystem::ForceSave() { WriteNow(); }

void SaveLoadSystem::WriteNow() {
    if (!data) return;
    engine::PreferenceStore::Get().SetString(DataKey, data->ToJson());
    needSave = false;
    StartRoutine(CoolDown());
}

void SaveLoadSystem::WritePending() {
    if (!needSave || !data) return;
    engine::PreferenceStore::Get().SetString(DataKey, data->ToJson());
    needSave = false;
}

// Every running cool-down counts down the same delay, as a write during a cool-down restarts it.
engine::Routine SaveLoadSystem::CoolDown() {
    delay = saveDelay;
    while (delay > 0.0f) {
        co_await engine::NextFrame{};
        delay -= engine::Time::DeltaTime();
    }
    delay = 0.0f;
    if (needSave) WriteNow();
}
