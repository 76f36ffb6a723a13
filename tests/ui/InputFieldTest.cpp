/*
 * Feeds text and keys to a focused input field and checks its content, its focus and what it
 * submits. SetUp focuses the field with a tap, since typing has no effect without focus; Type and
 * Press then each run one frame, so edits apply in the order they are written. The field shows its
 * content through a Text component on the same object.
 */
#include "engine/ui/InputField.h"
#include "tests/ui/UiFixture.h"

namespace {

class InputFieldTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        LoadUi(Element("field", R"("sizeDelta": [400, 80])",
                       R"({"type": "Text"}, {"type": "InputField", "textComponent": "field", "characterLimit": 6})"));
        field = FindComponent<engine::InputField>("field");
        field->OnSubmit().Subscribe([this](const std::string& t) { submitted.push_back(t); });
        Tap({225, 400});  // focuses it
    }
    void Type(std::string_view utf8) {
        engine::Input::System()->SetTextInput(utf8);
        Step();
    }
    void Press(engine::KeyCode key) {
        // Pressed and released before the Step, so a frame sees one complete stroke and no key
        // stays held for the next.
        engine::Input::System()->PressKey(key);
        engine::Input::System()->ReleaseKey(key);
        Step();
    }
    engine::InputField* field = nullptr;
    std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, TypingEditingAndSubmitting) {
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(engine::Input::System()->TextInputWanted());
    Type(" 1");
    Type("2\xC3\xA9");  // "2é"
    EXPECT_EQ(field->GetText(), " 12\xC3\xA9");
    Press(engine::KeyCode::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(field->GetText(), " 12");
    Press(engine::KeyCode::LeftArrow);
    // The caret is now between 1 and 2, so text is inserted there rather than appended.
    Type("x");
    EXPECT_EQ(field->GetText(), " 1x2");
    Type("abcdef");  // the limit is 6 characters
    // Four characters were present, so two of the six typed fit; the rest are dropped and the 2
    // after the caret stays.
    EXPECT_EQ(field->GetText(), " 1xab2");
    Press(engine::KeyCode::Return);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], " 1xab2");
    EXPECT_FALSE(field->IsFocused());
    Type("z");
    EXPECT_EQ(field->GetText(), " 1xab2") << "no typing once the focus is gone";
    EXPECT_EQ(FindComponent<engine::Text>("field")->GetText(), " 1xab2") << "no caret once the focus is gone";
}

TEST_F(InputFieldTest, InvalidUtf8IsReplacedAndControlCharactersDropped) {
    // A stray byte, a truncated sequence, a newline, an encoded surrogate (three bad bytes).
    Type("4\xFF\xC3\n\xED\xA0\x80");
    const std::string replacement = "\xEF\xBF\xBD";
    std::string expected = "4";
    // One each for the stray byte and the cut-off sequence and three for the surrogate. With the 4
    // that makes exactly six characters, though 16 bytes, so the limit must count characters.
    for (int i = 0; i < 5; ++i) expected += replacement;
    EXPECT_EQ(field->GetText(), expected);
    for (int i = 0; i < 5; ++i) Press(engine::KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "4");
    // The literal is split because a hex escape takes in as many hex digits as follow, and would
    // swallow the 7.
    field->SetText(
        "\xC0\xAF"
        "7");  // an overlong form
    EXPECT_EQ(field->GetText(), replacement + replacement + "7");
}

TEST_F(InputFieldTest, ATapElsewhereEndsTheFocus) {
    Tap({5, 5});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(engine::Input::System()->TextInputWanted());
}

}  // namespace
