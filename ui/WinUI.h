#pragma once
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseEndScreenUI.h"
#include "ui/CoinsUI.h"
#include "ui/StarsUI.h"

namespace Morvel::UI {

// The screen of a won level: celebration effects, the run's stars and coins, and a button that
// goes on to the next level. The finale's total power earns one star below oneStarBelow, two
// below twoStarsBelow and three from there on; as the screen fades in the earned stars pop into
// their slots one after the other, the others stay empty. Then the coins the win paid count up
// from 0, with the multiplier that paid them, and the coin counter of the level's interface
// counts up with them to the stored total. Leaving the screen early shows the totals at once.
class WinUI : public BaseEndScreenUI {
public:
    engine::Ref<engine::Button> continueButton;
    std::vector<engine::Ref<engine::ParticleSystem>> effects;  // played, in order, each time the screen shows
    engine::Ref<StarsUI> stars;                                // the star slots; none: no stars are shown
    float oneStarBelow = 0.4f;                                 // total power below this earns one star
    float twoStarsBelow = 0.75f;                               // total power below this earns two, from it on three
    float starsDelay = 0.15f;                                  // seconds from the show to the first star's pop
    float starsInterval = 0.3f;                                // seconds between the pops of two stars
    float starPopTime = 0.35f;                                 // seconds a star takes to pop to its full size
    engine::Ref<engine::Text> coinsText;                       // "+N", the coins of the win as they count up
    engine::Ref<engine::Text> multiplierText;                  // "xN", the multiplier that paid them
    engine::Ref<CoinsUI> coinsUI;                              // the coin counter that counts up along
    float coinsDelay = 0.5f;                                   // seconds from the show to the start of the count
    float coinsCountTime = 1.0f;                               // seconds the count takes
    ENGINE_FIELDS_EXTEND(WinUI, BaseEndScreenUI, continueButton, effects, stars, oneStarBelow, twoStarsBelow,
                         starsDelay, starsInterval, starPopTime, coinsText, multiplierText, coinsUI, coinsDelay,
                         coinsCountTime)

    void Init() override;
    void Show() override;
    void Hide() override;
    void PlayEffects();
    void OnContinueButtonClicked();

    // The stars (1..3) that a run of this total power earns.
    int StarsFor(float totalPower) const;

    // Refuses thresholds out of order (twoStarsBelow below oneStarBelow).
    void OnValidate() override;

protected:
    engine::Button* ScreenButton() const override { return continueButton.Get(); }

private:
    engine::Routine RevealResult();
    // Stars and count as they stand `seconds` after the show; true once both are complete.
    bool ShowResultAt(float seconds);
    void ShowCounted(int coins);

    engine::RoutineHandle reveal;
    int earnedStars = 0;
    int poppedStars = 0;  // stars shown in their slots so far
    int wonCoins = 0;     // paid by this win
    int coinsBefore = 0;  // the stored count before the win
    int shownCoins = -1;  // the count on the screen; -1 before the first
};

}  // namespace Morvel::UI
