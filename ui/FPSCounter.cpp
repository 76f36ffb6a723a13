#include "ui/FPSCounter.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace Morvel::UI {

void FPSCounter::Start() { StartRoutine(Count()); }

engine::Routine FPSCounter::Count() {
    for (;;) {
        int count = 0;
        float t = 0.0f;
        do {
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
            ++count;
        } while (t < 1.0f);
        char digits[16];
        const auto end = fmt::format_to_n(digits, sizeof digits, "{0}", count).out;
        counterText->SetText(std::string(digits, end));
    }
}

ENGINE_REGISTER_COMPONENT(FPSCounter);

}  // namespace Morvel::UI
