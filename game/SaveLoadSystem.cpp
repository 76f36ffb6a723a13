#include "game/SaveLoadSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"

ENGINE_REGISTER_COMPONENT(SaveLoadSystem);

void SaveLoadSystem::Awake() {
    MonoSingleton::Awake();
    Load();
    engine::DontDestroyOnLoad(&Owner());
}

void SaveLoadSystem::Load() {
    std::string text = engine::PreferenceStore::Get().GetString(DataKey, "");
    data = std::make_unique<SaveLoadData>();
    if (text.empty()) return;
    if (!data->ReadJson(text)) KeepUnreadable(text);
}

// A stored record that cannot be read in full is copied under a key of its own before the next
// write replaces it, so the player's progress can still be recovered by hand.
void SaveLoadSystem::KeepUnreadable(const std::string& text) {
    engine::PreferenceStore& store = engine::PreferenceStore::Get();
    std::string key = std::string(DataKey) + ".unreadable";
    for (int n = 2; store.HasKey(key); ++n) key = std::string(DataKey) + ".unreadable." + std::to_string(n);
    store.SetString(key, text);
    engine::Log::Warning("The stored record could not be read in full; it was kept under '" + key +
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
