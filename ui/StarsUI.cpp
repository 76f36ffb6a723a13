/*
 * Redraws the whole row on each call, so a lower count empties slots again.
 */
#include "ui/StarsUI.h"

namespace Morvel::UI {

void StarsUI::SetCount(int count) {
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i]->SetSprite(static_cast<long long>(i) < count ? starIcon : starBackgroundIcon);
}

}  // namespace Morvel::UI
