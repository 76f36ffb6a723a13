#include "ui/LoadingScreen.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Morvel::UI {

// Rewritten every frame from the game time alone, so the label is right the moment it appears.
void LoadingScreen::Update() {
    double steps = std::fmod(engine::Time::Now() * static_cast<double>(dotsSpeed), 4.0);
    if (steps < 0) steps += 4.0;
    const int dots = static_cast<int>(std::floor(steps)) % 4;
    label_.assign(loadingText);
    label_.append(static_cast<size_t>(dots), '.');
    loadingTMP->SetText(label_);
}

ENGINE_REGISTER_COMPONENT(LoadingScreen);

}  // namespace Morvel::UI
