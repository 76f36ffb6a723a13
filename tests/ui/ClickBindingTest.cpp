/*
 * Checks button clicks bound in scene content through separate "object", "component" and "method"
 * entries, where each callable method is registered by a macro outside its class. A scene is
 * loaded from JSON text, the button is tapped at screen positions, and the target logs which
 * method ran on which object. The tests cover the order of calls, what becomes of a binding when
 * its target is copied or destroyed, and the errors for bad bindings. Because the log is global,
 * SetUp clears it before each test.
 */
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "tests/ui/UiFixture.h"

namespace {

std::vector<std::string> gCalls;

// Records which of its bound methods ran, and on which object.
class ClickTarget : public engine::Component {
public:
    void Open() { gCalls.push_back("Open@" + Owner().Name()); }
    void Close() { gCalls.push_back("Close@" + Owner().Name()); }
    // Has no ENGINE_CLICK_METHOD line below, so a binding that names it must be refused at load.
    void NotBindable() {}
};
ENGINE_REGISTER_COMPONENT(ClickTarget);
// Registration goes by method, so a new method on the class stays out of reach of content until it
// gets its own line here.
ENGINE_CLICK_METHOD(ClickTarget, Open);
ENGINE_CLICK_METHOD(ClickTarget, Close);

class ClickBindingTest : public ui_test::UiFixture {
protected:
    void SetUp() override { gCalls.clear(); }
    // The argument becomes the content of the onClick array: one or more elements parted by
    // commas, without brackets. A plain string is valid JSON there too, which the last error case
    // uses.
    std::string Scene(const std::string& bindings) {
        return R"({"objects": [{"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "panel", "name": "panel", "components": [{"type": "ClickTarget"}]},
            {"id": "button", "name": "button", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
             "components": [{"type": "Image"}, {"type": "Button", "onClick": [)" +
               bindings + "]}]}]}";
    }
};

TEST_F(ClickBindingTest, ABoundMethodRunsOnEveryClickInListOrderBeforeCodeListeners) {
    LoadScene(Scene(R"({"object": "panel", "component": "ClickTarget", "method": "Open"},
                       {"object": "panel", "component": "ClickTarget", "method": "Close"})"));
    Step();
    FindComponent<engine::Button>("button")->OnClick().Subscribe([] { gCalls.push_back("code"); });
    // Two taps show that the bindings stay in place after the first click and run again in the
    // same order.
    Tap({225, 400});
    Tap({225, 400});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Open@panel", "Close@panel", "code", "Open@panel", "Close@panel", "code"}));
    // Six entries are logged by now, three for each tap, so the unchanged size below proves that
    // neither bindings nor code listeners ran.
    FindComponent<engine::Button>("button")->SetInteractable(false);
    Tap({225, 400});
    EXPECT_EQ(gCalls.size(), 6u) << "a dead button calls nothing";
}

TEST_F(ClickBindingTest, ABindingToADestroyedTargetDoesNothingAndACopyCallsItsOwnTarget) {
    LoadScene(R"({"objects": [{"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
        {"id": "row", "name": "row", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
         "components": [{"type": "ClickTarget"}]},
        {"id": "button", "name": "button", "parent": "row", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"object": "row", "component": "ClickTarget", "method": "Open"}]}]}]})");
    Step();
    // Copies the row with its child button. The binding inside the copy has to lead to the copy's
    // own ClickTarget, which the log proves by the name set next.
    engine::SceneObject* copy = engine::Instantiate(*Find("row"), &Find("canvas")->GetTransform());
    copy->SetName("copy");
    // The cast holds because the row is declared with a RectTransform in the scene above. Moving
    // the copy up keeps the two buttons from overlapping, so each tap reaches one of them.
    static_cast<engine::RectTransform&>(copy->GetTransform()).SetAnchoredPosition({0, 300});
    Step();
    Tap({225, 400});
    Tap({225, 400 + 300 * 800.0f / 1280.0f});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Open@row", "Open@copy"}));
    // The copied button still exists and is still tapped; its binding has lost the target and must
    // be skipped without adding to the log.
    engine::Destroy(copy->GetComponent<ClickTarget>());
    Step();
    Tap({225, 400 + 300 * 800.0f / 1280.0f});
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(ClickBindingTest, BadBindingsAreLoadErrorsNamingFileObjectAndWhatIsWrong) {
    struct Case {
        const char* binding;
        const char* message;
    };
    const Case cases[] = {
        {R"({"object": "panel", "component": "ClickTarget", "method": "NotBindable"})", "no method 'NotBindable'"},
        {R"({"object": "panel", "component": "NoSuchType", "method": "Open"})", "unknown component type 'NoSuchType'"},
        {R"({"object": "button", "component": "ClickTarget", "method": "Open"})", "has no ClickTarget"},
        {R"({"object": "nowhere", "component": "ClickTarget", "method": "Open"})", "nowhere"},
        {R"({"object": "panel", "component": "ClickTarget"})", "'method'"},
        {R"({"object": "panel", "component": "ClickTarget", "method": "Open", "extra": 1})", "'extra'"},
        {R"("panel.Open")", "expected a click binding"},
    };
    // Each message must name the file, the button that holds the binding and the part at fault.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        try {
            Scenes().LoadSceneFromTextNow(Scene(c.binding), "menu.json");
            // Reached only when the load went through. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "expected a content error";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("menu.json"), std::string::npos) << message;
            EXPECT_NE(message.find("button"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace
