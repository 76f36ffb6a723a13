#pragma once
#include "engine/core/Event.h"

// A source of levels numbered 1..LevelsCount.
class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    // Raised when a requested level is loaded and ready.
    virtual engine::Event<>& OnLevelLoaded() = 0;
    virtual int LevelsCount() const = 0;
    // Loads level `number`, already within 1..LevelsCount.
    virtual void LoadLevel(int number) = 0;
    // Unloads and loads again the level last requested.
    virtual void Reload() = 0;
};
