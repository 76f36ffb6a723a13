/*
 * Edits a string at a caret from the frame's typed text and keys, and mirrors it into a label.
 * Focus is not stored here but read from the event system's selection, so Update notices when
 * another object takes it. The caret is a byte offset into the text, so code that changes one has
 * to adjust the other.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr double kCaretBlinkSeconds = 0.5;
}

void InputField::OnValidate() {
    std::string raw = std::move(text);
    text.clear();
    utf8::AppendClean(text, raw);
    caret_ = text.size();
}

void InputField::SetText(std::string_view value) {
    text.clear();
    utf8::AppendClean(text, value);
    if (characterLimit > 0) {
        size_t end = 0;
        // Steps over whole code points so that the cut does not split one: with a limit of 2,
        // "aéb" (4 bytes) moves end from 0 to 1 to 3 and keeps "aé".
        for (int n = 0; n < characterLimit && end < text.size(); ++n) utf8::Next(text, end);
        text.resize(end);
    }
    caret_ = text.size();
    ShowText();
}

bool InputField::IsFocused() const {
    EventSystem* events = EventSystem::Current();
    return IsActiveAndEnabled() && events && events->Selected() == &Owner();
}

void InputField::Focus() {
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(&Owner());
    if (DeviceInput* input = Input::System()) input->SetTextInputWanted(true);
}

void InputField::Blur() {
    EventSystem* events = EventSystem::Current();
    if (events && events->Selected() == &Owner()) events->SetSelected(nullptr);
    if (DeviceInput* input = Input::System()) input->SetTextInputWanted(false);
    ShowText();
}

void InputField::OnPointerDown(const PointerEventData&) { Focus(); }

void InputField::OnDisable() { Blur(); }

void InputField::Insert(std::string_view typed) {
    std::string clean;
    utf8::AppendClean(clean, typed);
    if (characterLimit > 0) {
        // The min stops the unsigned subtraction from wrapping when the text is already over the
        // limit: limit 5 with 7 characters gives room 0.
        size_t room = static_cast<size_t>(characterLimit) -
                      std::min(static_cast<size_t>(characterLimit), utf8::CountCodePoints(text));
        size_t end = 0;
        for (size_t n = 0; n < room && end < clean.size(); ++n) utf8::Next(clean, end);
        clean.resize(end);
    }
    text.insert(caret_, clean);
    caret_ += clean.size();
}

void InputField::Update() {
    if (!IsFocused()) {
        // The selection went elsewhere while the caret was visible, so the label is rewritten
        // without it.
        if (caretShown_) ShowText();
        return;
    }
    const size_t sizeBefore = text.size();
    bool changed = false;
    if (!Input::InputString().empty()) {
        Insert(Input::InputString());
        changed = text.size() != sizeBefore;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
        size_t start = utf8::Previous(text, caret_);
        text.erase(start, caret_ - start);
        caret_ = start;
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Delete) && caret_ < text.size()) {
        size_t end = caret_;
        utf8::Next(text, end);
        text.erase(caret_, end - caret_);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = utf8::Previous(text, caret_);
    if (Input::GetKeyDown(KeyCode::RightArrow) && caret_ < text.size()) utf8::Next(text, caret_);
    if (changed) onValueChanged_.Raise(text);
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Blur comes before the event so that a handler that sets the focus again is not undone.
        Blur();
        onSubmit_.Raise(text);
        return;
    }
    ShowText();
}

void InputField::ShowText() {
    Text* label = textComponent.Get();
    if (!label) return;
    // One cycle lasts 1 second and its first half shows the caret: at 3.2 s the remainder is 0.2,
    // visible; at 3.7 s it is 0.7, hidden.
    caretShown_ = IsFocused() && std::fmod(Time::UnscaledNow(), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    shown_.assign(text);
    if (caretShown_) shown_.insert(caret_, "|");
    if (label->GetText() != shown_) label->SetText(shown_);
}

}  // namespace engine
