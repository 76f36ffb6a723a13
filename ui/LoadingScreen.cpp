#include "ui/LoadingScreen.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Morvel::UI {

// Worked out every frame from the game time alone, so the label is right the moment it appears;
// the text itself is only rewritten when the number of dots changes.
void LoadingScreen::Update() {
    double steps = std::fmod(engine::Time::Now() * static_cast<double>(dotsSpeed), 4.0);
    if (steps < 0) steps += 4.0;
    const int dots = static_cast<int>(std::floor(steps)) % 4;
    if (dots == dotsShown_) return;
    dotsShown_ = dots;
    label_.assign(loadingText);
    label_.append(static_cast<size_t>(dots), '.');
    loadingTMP->SetText(label_);
}

}  // namespace Morvel::UI
