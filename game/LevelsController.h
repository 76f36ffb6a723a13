#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ILevelProvider.h"
#include "game/MonoSingleton.h"

// Turns the stored level number (which grows without bound) into one of the provider's levels
// and asks the provider, found on the same scene object, to load it. The first levelOffset
// levels are played once; after the first N numbers the levels levelOffset+1..N repeat.
class LevelsController : public MonoSingleton<LevelsController> {
public:
    // The provider's level count, or 0 without a provider.
    int LevelsCount() const;

    engine::Event<> OnLevelLoadingStart;
    engine::Event<> OnLevelLoaded;

    // The level (1..N) that stored level number n plays.
    int AdjustLevelNumber(int levelNumber) const;
    // Loads the level last requested again.
    void Reload();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnValidate() override;

    int levelOffset = 0;
    ENGINE_FIELDS(LevelsController, levelOffset)

private:
    void LoadLevel(int levelNumber);
    void TriggerEvent();
    bool FindProvider();
    ILevelProvider* Provider() const { return providerComponent ? levelProvider : nullptr; }

    ILevelProvider* levelProvider = nullptr;
    engine::Ref<engine::Component> providerComponent;
};
