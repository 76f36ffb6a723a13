/*
 * Empties a label and types its text back one code point at a time from a repeating routine. Play
 * records where each character ends in the UTF-8 bytes, and AppendCharacter cuts out the next
 * piece by those offsets.
 */
#include "ui/Tutorial_TypeText.h"

#include "engine/ui/Utf8.h"
#include "game/routines/CoroutineTemplate.h"

namespace Morvel::UI {

void Tutorial_TypeText::Play() {
    TutorialItem::Play();
    engine::Text* label = text.Get();
    if (!label) return;
    toType = label->GetText();
    label->SetText("");
    // Characters are code points, so accented letters type as one.
    characterEnds.clear();
    for (size_t i = 0; i < toType.size();) {
        engine::utf8::Next(toType, i);
        characterEnds.push_back(i);
    }
    const int count = static_cast<int>(characterEnds.size());
    if (count == 0) return;
    // FullTime shares the time out: 2 seconds over 8 characters is 0.25 each. Empty text has
    // returned above, so count is not zero here.
    const float interval = timeType == TimeType::FullTime ? time / static_cast<float>(count) : time;
    CoroutineTemplate::RepeatCoroutine(this, count, interval, [this](int i) { AppendCharacter(i); });
}

void Tutorial_TypeText::AppendCharacter(int index) {
    engine::Text* label = text.Get();
    if (!label) return;
    // A two-byte letter followed by a one-byte one has the ends 2 and 3, so index 1 starts at byte
    // 2 and takes one byte.
    const size_t begin = index == 0 ? 0 : characterEnds[static_cast<size_t>(index) - 1];
    const size_t end = characterEnds[static_cast<size_t>(index)];
    label->SetText(label->GetText() + toType.substr(begin, end - begin));
}

}  // namespace Morvel::UI
