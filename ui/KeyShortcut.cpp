/*
 * Turns a key press into a click on a button by testing whether a tap would land there. ClickOnKey
 * rules out typing and dead buttons, then raycasts at the button's centre and compares the button
 * found with the one asked for.
 */
#include "ui/KeyShortcut.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Morvel::UI {
namespace {

bool TypingText(const engine::EventSystem& events) {
    const engine::SceneObject* selected = events.Selected();
    const auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->IsFocused();
}

// The button a tap on `hit` clicks: the nearest one on its parent chain, as the event system
// finds it.
const engine::Button* ButtonOf(engine::Graphic* hit) {
    for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (const auto* button = t->Owner().GetComponent<engine::Button>(); button && button->IsActiveAndEnabled())
            return button;
    return nullptr;
}

}  // namespace

bool ClickOnKey(engine::KeyCode key, engine::Button& button) {
    if (!engine::Input::GetKeyDown(key)) return false;
    engine::EventSystem* events = engine::EventSystem::Current();
    auto* rect = dynamic_cast<engine::RectTransform*>(&button.GetTransform());
    if (!events || !rect || TypingText(*events)) return false;
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 are taken as opposite ones, so their average is the centre: (10, 20) and
    // (50, 40) give (30, 30).
    const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // The hit may be a child of the button, hence the walk up the parents; another button or none
    // means this one is covered.
    if (ButtonOf(events->Raycast(centre)) != &button) return false;
    button.OnPointerClick(engine::PointerEventData{centre, {}, centre, false});
    return true;
}

}  // namespace Morvel::UI
