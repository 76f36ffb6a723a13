#pragma once
#include <vector>

#include "engine/ui/Image.h"

namespace Morvel::UI {

// A row of star slots: the first `count` show an earned star, the rest an empty slot.
class StarsUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> stars;  // one image per slot, in order
    engine::SpritePtr starIcon;                     // an earned star
    engine::SpritePtr starBackgroundIcon;           // an empty slot
    ENGINE_FIELDS(StarsUI, stars, starIcon, starBackgroundIcon)

    void SetCount(int count);
};

}  // namespace Morvel::UI
