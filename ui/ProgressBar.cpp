/*
 * Feeds one progress value to two outputs, a tween that moves the bar and a label written at once.
 * Both SetProgress forms go through FillTo, which limits the fill to 0 to 1; the label's numbers
 * are not limited.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/ContentError.h"
#include "engine/tween/UiTweens.h"

namespace Morvel::UI {

void ProgressBar::ResetProgress() { SetProgress(0.0f); }

void ProgressBar::SetProgress(float progress) {
    FillTo(progress);
    text->SetText(fmt::format(fmt::runtime(format), progress * 100.0f));
}

void ProgressBar::SetProgress(int current, int count) {
    // Divided as floats, since 3 / 4 in whole numbers would be 0 instead of 0.75.
    FillTo(static_cast<float>(current) / static_cast<float>(count));
    text->SetText(fmt::format(fmt::runtime(format), current, count));
}

// 0 of 0 steps is no number at all; the bar then empties.
void ProgressBar::FillTo(float fill) {
    // Otherwise two running tweens could both write the fill.
    fill_.Kill();
    fill_ = engine::Tweens::Fill(*bar, std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f), fillDuration);
}

void ProgressBar::OnValidate() {
    try {
        (void)fmt::format(fmt::runtime(format), 50.0f);
        (void)fmt::format(fmt::runtime(format), 1, 2);
    } catch (const fmt::format_error& e) {
        throw engine::ContentError("ProgressBar.format \"" + format +
                                   "\" is not a format for a percentage and a step count: " + e.what());
    }
}

}  // namespace Morvel::UI
