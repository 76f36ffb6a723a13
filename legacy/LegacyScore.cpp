/*
 * Pushes coins and distance to the HUD through UiHandler: coins at the start and on each AddCoins,
 * the bar every frame, the text only when its number changes.
 */
#include "legacy/LegacyScore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "legacy/UiHandler.h"

void LegacyScore::Start() { UiHandler::CoinsSetValue(std::to_string(coins)); }

void LegacyScore::AddCoins(int count) {
    coins += count;
    UiHandler::CoinsSetValue(std::to_string(coins));
}

void LegacyScore::Update() {
    if (!runner) return;
    const float z = runner->Position().z;
    UiHandler::ProgressBarSetValue(engine::Mathf::InverseLerp(startZ, finishZ, z), false);
    // 12.7 m left shows as 12; past the finish it stays 0.
    const int metres = static_cast<int>(std::floor(std::max(0.0f, finishZ - z)));
    if (metres == metresShown) return;
    metresShown = metres;
    UiHandler::OtherTextSetValue(std::to_string(metres) + " m");
}
