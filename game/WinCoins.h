#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/MonoSingleton.h"

class GameC;

// The coins of a won level. The level hands over its base and its multiplier at the moment of
// the win; their product is added to the stored coin count at once and written with the record
// in that same frame, so the write that records the win carries it. Both are kept until the
// next level starts loading, for the win screen to show. A level pays once: a further award
// before the next load is ignored.
class WinCoins : public MonoSingleton<WinCoins> {
public:
    // Adds baseCoins x multiplier (each counted as 0 when negative) to the stored count and
    // writes the record now. The coins and the stored count stop at the largest int rather
    // than wrap.
    void Award(int baseCoins, int multiplier);
    // The coins the current level has paid; 0 until its win.
    int Awarded() const { return awarded; }
    // The multiplier they were paid with; 0 until the win.
    int Multiplier() const { return multiplier; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelStartLoading(int level);

    bool paid = false;  // the current level has paid its coins
    int awarded = 0;
    int multiplier = 0;
    engine::Ref<GameC> game;  // whose level loads end a level's award
};
