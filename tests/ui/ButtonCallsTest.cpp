/*
 * Loads scenes whose button carries a list of calls, taps the screen and checks which methods ran,
 * on which object and in what order. The methods of ClickTarget append their name and their
 * owner's name to one shared list, which the tests compare as a whole. Content may name just the
 * methods given to ENGINE_METHODS; other names, and malformed calls, must fail while the scene
 * loads, not at the click.
 */
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/ui/UiFixture.h"

namespace {

// Lives longer than a single test, so SetUp empties it before each one.
std::vector<std::string> gCalls;

// Records which of its listed methods ran, and on which object.
class ClickTarget : public engine::Component {
public:
    void Open() { gCalls.push_back("Open@" + Owner().Name()); }
    void Close() { gCalls.push_back("Close@" + Owner().Name()); }
    // Kept out of ENGINE_METHODS so that a test can name a method that exists in C++ but that
    // content may not call.
    void Unlisted() {}
    ENGINE_METHODS(ClickTarget, Open, Close)
};
ENGINE_REGISTER_COMPONENT(ClickTarget);

class ButtonCallsTest : public ui_test::UiFixture {
protected:
    void SetUp() override { gCalls.clear(); }
    // Pastes the text unchanged between the brackets of onClick, so a caller can pass several
    // calls separated by commas or a deliberately malformed one.
    std::string Scene(const std::string& calls) {
        return R"({"objects": [{"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "panel", "name": "panel", "components": [{"type": "ClickTarget"}]},
            {"id": "button", "name": "button", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
             "components": [{"type": "Image"}, {"type": "Button", "onClick": [)" +
               calls + "]}]}]}";
    }
};

TEST_F(ButtonCallsTest, TheCallsRunOnEveryClickInListOrderBeforeCodeListeners) {
    LoadScene(Scene(R"({"target": "panel", "method": "ClickTarget.Open"},
                       {"target": "panel", "method": "ClickTarget.Close"})"));
    Step();
    FindComponent<engine::Button>("button")->OnClick().Subscribe([] { gCalls.push_back("code"); });
    Tap({225, 400});
    Tap({225, 400});
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"Open@panel", "Close@panel", "code", "Open@panel", "Close@panel", "code"}));
    FindComponent<engine::Button>("button")->SetInteractable(false);
    Tap({225, 400});
    EXPECT_EQ(gCalls.size(), 6u) << "a dead button calls nothing";
}

TEST_F(ButtonCallsTest, ACallToADestroyedTargetDoesNothingAndACopyCallsItsOwnTarget) {
    LoadScene(
        R"({"objects": [{"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
        {"id": "row", "name": "row", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
         "components": [{"type": "ClickTarget"}]},
        {"id": "button", "name": "button", "parent": "row", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "row", "method": "ClickTarget.Open"}]}]}]})");
    Step();
    // The button's target, row, is the root of what is copied, so the copy's button must point to
    // the copy and not back to the original.
    engine::SceneObject* copy = engine::Instantiate(*Find("row"), &Find("canvas")->GetTransform());
    copy->SetName("copy");
    static_cast<engine::RectTransform&>(copy->GetTransform()).SetAnchoredPosition({0, 300});
    Step();
    Tap({225, 400});
    // The 300 canvas units come to 187.5 on the screen, so this tap at y = 587.5 hits the copy and
    // misses the original, whose height of 100 units is 62.5 there.
    Tap({225, 400 + 300 * 800.0f / 1280.0f});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Open@row", "Open@copy"}));
    // Removes just the component. The copied button stays and can still be tapped, but its call
    // has nothing left to run on.
    engine::Destroy(copy->GetComponent<ClickTarget>());
    Step();
    Tap({225, 400 + 300 * 800.0f / 1280.0f});
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(ButtonCallsTest, BadCallsAreLoadErrorsNamingFileObjectFieldAndWhatIsWrong) {
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {R"({"target": "panel", "method": "ClickTarget.Unlisted"})",
         "'ClickTarget.Unlisted' is not a method that content may call"},
        {R"({"target": "panel", "method": "NoSuchType.Open"})", "unknown component type 'NoSuchType'"},
        {R"({"target": "button", "method": "ClickTarget.Open"})", "object 'button' has no ClickTarget"},
        {R"({"target": "nowhere", "method": "ClickTarget.Open"})", "nowhere"},
        {R"({"target": "panel"})", "expected a call"},
        {R"({"target": "panel", "method": "ClickTarget.Open", "extra": 1})", "unknown call member 'extra'"},
        {R"("panel.Open")", "expected a call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The file name is passed in here, so finding it in the message shows that the error
        // carries it along with the object and the field.
        const std::string message = ContentErrorOf(Scene(c.call), "menu.json");
        EXPECT_NE(message.find("menu.json"), std::string::npos) << message;
        EXPECT_NE(message.find("button"), std::string::npos) << message;
        EXPECT_NE(message.find("onClick"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
