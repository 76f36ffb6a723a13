#pragma once
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

namespace ui_test {

// Records the pointer notifications an object receives.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
public:
    void OnPointerDown(const engine::PointerEventData& e) override { downs.push_back(e); }
    void OnPointerUp(const engine::PointerEventData& e) override { ups.push_back(e); }
    void OnDrag(const engine::PointerEventData& e) override { drags.push_back(e); }
    std::vector<engine::PointerEventData> downs, ups, drags;
};

// A canvas at a chosen screen size; elements are written as scene JSON objects.
class UiFixture : public testing_support::HeadlessFixture {
protected:
    ~UiFixture() override { engine::Screen::SetSize(450, 800); }

    // {"objects": [canvas, ...elements]}; each element is a JSON object text without braces
    // appended to a RectTransform object parented to the canvas unless it names a parent.
    void LoadUi(const std::string& elements, float match = 0.0f) {
        LoadScene(R"({"objects": [{"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "matchWidthOrHeight": )" +
                  std::to_string(match) + "}]}" + elements + "]}");
        Step();
    }
    static std::string Element(const std::string& id, const std::string& rect, const std::string& components,
                               const std::string& parent = "canvas") {
        return R"(, {"id": ")" + id + R"(", "name": ")" + id + R"(", "parent": ")" + parent +
               R"(", "transform": {"type": "RectTransform", )" + rect + R"(}, "components": [)" + components + "]}";
    }
    engine::RectTransform& RectOf(const std::string& name) {
        return static_cast<engine::RectTransform&>(Find(name)->GetTransform());
    }
    void Tap(engine::Vector2 p) {
        engine::Input::System()->PressPointer(p);
        engine::Input::System()->ReleasePointer(p);
        Step();
    }
};

}  // namespace ui_test
