#pragma once
#include <string>

#include "engine/ui/Text.h"

namespace Morvel::UI {

// A "Loading" label whose trailing dots (none to three) advance with the game time while its
// object is active.
class LoadingScreen : public engine::Component {
public:
    engine::Ref<engine::Text> loadingTMP;
    std::string loadingText = "Loading";  // the text before the dots
    float dotsSpeed = 1.0f;               // dot steps per second
    ENGINE_FIELDS(LoadingScreen, loadingTMP, loadingText, dotsSpeed)

    void Update() override;

private:
    std::string label_;   // reused for every rewrite of the text
    int dotsShown_ = -1;  // the dots on the label now; -1 before the first frame
};

}  // namespace Morvel::UI
