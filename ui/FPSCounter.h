#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Morvel::UI {

// A label with the number of frames drawn in the last stretch of at least one second of game
// time (the count, not divided by the stretch's length). Until the first second has passed
// the label keeps the text it was given. It hides its object unless the testers' overlays are
// shown (see DebugOverlays).
class FPSCounter : public engine::Component {
public:
    engine::Ref<engine::Text> counterText;
    ENGINE_FIELDS(FPSCounter, counterText)

    void Start() override;

private:
    engine::Routine Count();
};

}  // namespace Morvel::UI
