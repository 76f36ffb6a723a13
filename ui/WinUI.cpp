/*
 * Fixes a win's stars and coins when the screen shows, then reveals them as a function of elapsed
 * time. Show sets the targets and starts RevealResult, which calls ShowResultAt with a growing
 * number of seconds until that reports completion. Hide stops a running reveal and asks the same
 * function for infinite time, so leaving early goes through the same code as waiting. The targets
 * must be set before the first ShowResultAt call.
 */
#include "ui/WinUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"
#include "game/SLS.h"
#include "game/WinCoins.h"

namespace Morvel::UI {

namespace {
// `prefix` and `value` in a short string, which the string keeps in place (no heap).
std::string Label(char prefix, int value) {
    // The prefix and a 32-bit int of at most 11 characters, sign included, fit in 16, so the
    // result of to_chars needs no error check.
    char text[16];
    text[0] = prefix;
    const auto end = std::to_chars(text + 1, text + sizeof text, value).ptr;
    return std::string(text, end);
}
}  // namespace

void WinUI::OnValidate() {
    // Equal thresholds pass; no run then earns two stars.
    if (twoStarsBelow < oneStarBelow)
        throw engine::InvalidFieldError("WinUI.twoStarsBelow",
                                        "must not be below oneStarBelow (" + std::to_string(oneStarBelow) + ")");
}

void WinUI::Init() {
    BaseEndScreenUI::Init();
    continueButton->OnClick().Subscribe(this, &WinUI::OnContinueButtonClicked);
}

void WinUI::Show() {
    BaseEndScreenUI::Show();
    PlayEffects();
    const FinaleController* finale = FinaleController::Instance();
    earnedStars = StarsFor(finale ? finale->TotalPower() : 0.0f);
    poppedStars = 0;
    const WinCoins* win = WinCoins::Instance();
    wonCoins = win ? win->Awarded() : 0;
    // The stored total is taken to include the award already: with 150 stored and 30 won, the
    // counter runs from 120 to 150.
    coinsBefore = SLS::Data().Game.Coins.Value() - wonCoins;
    if (multiplierText) multiplierText->SetText(Label('x', win ? win->Multiplier() : 0));
    if (stars) {
        stars->SetCount(0);
        for (const auto& slot : stars->stars)
            if (slot) slot->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    // -1 differs from 0, so the call below writes the labels even if the last show also ended at
    // 0.
    shownCoins = -1;
    ShowCounted(0);
    // A reveal still running from an earlier Show would write the same slots and labels as the new
    // one.
    StopRoutine(reveal);
    reveal = StartRoutine(RevealResult());
}

void WinUI::Hide() {
    BaseEndScreenUI::Hide();
    if (!reveal.IsRunning()) return;  // stars and count already at their end
    StopRoutine(reveal);
    // Infinity is past every delay, so all earned stars start and the count reaches its end in one
    // call.
    ShowResultAt(std::numeric_limits<float>::infinity());
}

int WinUI::StarsFor(float totalPower) const {
    if (totalPower < oneStarBelow) return 1;
    if (totalPower < twoStarsBelow) return 2;
    return 3;
}

engine::Routine WinUI::RevealResult() {
    for (float seconds = 0.0f; !ShowResultAt(seconds); seconds += engine::Time::DeltaTime())
        co_await engine::NextFrame{};
}

bool WinUI::ShowResultAt(float seconds) {
    bool starsDone = true;
    if (stars) {
        const int slots = static_cast<int>(stars->stars.size());
        // Capped at the slots there are, so a short row can still finish and the indexing below
        // stays in range.
        const int earned = std::min(earnedStars, slots);
        int started = 0;
        while (started < earned && seconds >= starsDelay + starsInterval * static_cast<float>(started)) ++started;
        // The sprites are set again only when the number of started stars changes. With a delay of
        // 0.15 and an interval of 0.3, stars start at 0.15, 0.45 and 0.75 seconds.
        if (started != poppedStars) {
            poppedStars = started;
            stars->SetCount(started);
        }
        for (int i = 0; i < started; ++i) {
            const float t = starPopTime > 0.0f
                                ? (seconds - starsDelay - starsInterval * static_cast<float>(i)) / starPopTime
                                : 1.0f;
            if (engine::Image* slot = stars->stars[static_cast<size_t>(i)].Get())
                slot->GetTransform().SetLocalScale(engine::Vector3::One() *
                                                   engine::Easing::Evaluate(engine::Ease::OutBack, t));
            if (t < 1.0f) starsDone = false;
        }
        if (started < earned) starsDone = false;
    }
    // Not clamped here: t is negative before the delay and can pass 1 after the count, so the
    // easing has to hold its end values outside 0 to 1.
    const float t =
        coinsCountTime > 0.0f ? (seconds - coinsDelay) / coinsCountTime : (seconds >= coinsDelay ? 1.0f : 0.0f);
    const float progress = engine::Easing::Evaluate(engine::Ease::OutQuad, t);
    ShowCounted(static_cast<int>(std::lround(static_cast<double>(wonCoins) * progress)));
    return starsDone && t >= 1.0f;
}

void WinUI::ShowCounted(int coins) {
    // Many frames round to the same number; the labels are rewritten only when it changes.
    if (coins == shownCoins) return;
    shownCoins = coins;
    if (coinsText) coinsText->SetText(Label('+', coins));
    if (coinsUI) coinsUI->SetCoinsText(coinsBefore + coins);
}

void WinUI::PlayEffects() {
    for (const auto& effect : effects)
        if (effect) effect->Play();
}

void WinUI::OnContinueButtonClicked() {
    // Hiding comes first so that a reveal still running is brought to its totals before the level
    // changes.
    Hide();
    if (GameC* gameC = GameC::Instance()) gameC->NextLevel();
}

}  // namespace Morvel::UI
