#pragma once
#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "game/MonoSingleton.h"
#include "game/SaveLoadData.h"

// Holds the persistent record for the whole run: reads it from the preference store when created
// and writes it back as one JSON text under "Data". After each write a cool-down of saveDelay
// seconds runs; save requests made during it are written together when it ends, or earlier when
// the program ends or is suspended (engine/platform/ProgramEnd.h), so no change is lost.
class SaveLoadSystem : public MonoSingleton<SaveLoadSystem> {
public:
    static constexpr const char* DataKey = "Data";

    SaveLoadData* Data() const { return data.get(); }
    // Throttled request: writes now unless a cool-down runs, else at its end.
    void Save();
    // Writes now, whether or not a cool-down runs.
    void ForceSave();

    void Awake() override;
    // A save waiting for the cool-down is written when the system goes (the program ends).
    void OnDestroy() override;

    float saveDelay = 0.0f;
    ENGINE_FIELDS(SaveLoadSystem, saveDelay)

private:
    void Load();
    void KeepUnreadable(const std::string& text, const char* problem);
    void WriteNow();
    // Writes a save that waits for the cool-down, at once.
    void WritePending();
    engine::Routine CoolDown();

    float delay = 0.0f;
    bool needSave = false;
    std::unique_ptr<SaveLoadData> data;
};
