#pragma once
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Text.h"

namespace engine {

// A one-line text entry. A tap on it focuses it (a tap anywhere else, or Return, ends the
// focus); while focused it takes the platform's typed text at the caret, Backspace and Delete
// remove a character, Left and Right move the caret, Return submits. The text is kept valid
// UTF-8 (invalid bytes become U+FFFD, control characters are dropped) and at most
// characterLimit characters long (0: no limit). textComponent shows the text, with a blinking
// caret while focused.
class InputField final : public Component, public IPointerDownHandler {
public:
    const std::string& GetText() const { return text; }
    // Replaces the text (cleaned as typed text is) and puts the caret at its end.
    void SetText(std::string_view value);
    size_t CaretPosition() const { return caret_; }
    bool IsFocused() const;
    void Focus();
    void Blur();

    // Raised with the new text after each change made by typing.
    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    // Raised with the text when Return is pressed.
    Event<const std::string&>& OnSubmit() { return onSubmit_; }

    void OnPointerDown(const PointerEventData& event) override;
    void Update() override;
    void OnDisable() override;
    void OnValidate() override;

    ENGINE_FIELDS(InputField, text, characterLimit, textComponent)

private:
    void Insert(std::string_view typed);
    void ShowText();

    std::string text;         // the starting text; default empty
    int characterLimit = 0;   // characters; 0: no limit
    Ref<Text> textComponent;  // none: the text is not shown

    size_t caret_ = 0;  // byte offset, always at a character boundary
    bool caretShown_ = false;
    std::string shown_;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onSubmit_;
};

}  // namespace engine
