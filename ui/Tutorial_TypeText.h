#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/TutorialItem.h"

namespace Morvel::UI {

// A label typed in letter by letter, once per start. Whatever the label reads when the tutorial
// starts is what gets typed, so a stop part-way leaves the partial text, and the next start types
// only that.
class Tutorial_TypeText : public TutorialItem {
public:
    enum class TimeType {
        TimeForEachChar = 0,  // `time` is the delay before each character
        FullTime = 1,         // `time` is the duration of the whole text
    };

    engine::Ref<engine::Text> text;
    float time = 0.0f;  // seconds, per character or for the whole text (timeType)
    TimeType timeType = TimeType::TimeForEachChar;
    ENGINE_FIELDS(Tutorial_TypeText, text, time, timeType)

    void Play() override;

private:
    void AppendCharacter(int index);

    std::string toType;                 // the text being typed
    std::vector<size_t> characterEnds;  // byte offset in toType just past each character
};

}  // namespace Morvel::UI

template <>
struct engine::EnumNames<Morvel::UI::Tutorial_TypeText::TimeType> {
    static constexpr std::array names{"TimeForEachChar", "FullTime"};
};
