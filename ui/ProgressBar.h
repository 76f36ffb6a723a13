#pragma once
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Morvel::UI {

// A fill bar with a label. The bar moves to the new fill over fillDuration; the label is
// written at once: the percentage, or the current step and the step count.
class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::Image> bar;  // in fill mode
    engine::Ref<engine::Text> text;
    std::string format = "{0} %";  // {0}: percent (or current step), {1}: step count
    float fillDuration = 0.25f;    // seconds
    ENGINE_FIELDS(ProgressBar, bar, text, format, fillDuration)

    void ResetProgress();
    // progress 1 is a full bar; the label shows progress x 100.
    void SetProgress(float progress);
    void SetProgress(int current, int count);

    void OnValidate() override;

private:
    void FillTo(float fill);

    engine::Tween fill_;  // the fill last started; a newer one replaces it
};

}  // namespace Morvel::UI
