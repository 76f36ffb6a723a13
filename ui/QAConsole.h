#pragma once
#include <optional>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// A hidden testing panel: a tester types a level number and jumps straight to that level. Text
// that is not a whole number in the int range leaves the panel open and changes nothing. Its
// object (the toggle and the panel) is hidden unless the testers' overlays are shown (see
// Morvel::UI::DebugOverlays).
class QAConsole : public engine::Component {
public:
    engine::Ref<engine::Button> showQAConsoleButton;  // shows and hides the panel
    engine::Ref<engine::SceneObject> qaPanel;         // holds the field and the load button
    engine::Ref<engine::InputField> levelInputField;
    engine::Ref<engine::Button> loadLevelButton;
    ENGINE_FIELDS(QAConsole, showQAConsoleButton, qaPanel, levelInputField, loadLevelButton)

    void Start() override;

private:
    // A decimal int with an optional sign and surrounding white space; nothing otherwise.
    static std::optional<int> ParseLevel(std::string_view text);
    void OpenConsole();
    void LoadLevel();

    bool isOpen = false;
};
