/*
 * Lets a tester store a typed level number and load that level. Start subscribes the two buttons
 * only when the overlays are shown; otherwise it switches its object off.
 */
#include "ui/QAConsole.h"

#include <charconv>

#include "game/GameC.h"
#include "game/SLS.h"
#include "ui/DebugOverlays.h"

void QAConsole::Start() {
    if (!Morvel::UI::DebugOverlays::Shown()) {
        Owner().SetActive(false);
        return;
    }
    loadLevelButton->OnClick().Subscribe(this, &QAConsole::LoadLevel);
    showQAConsoleButton->OnClick().Subscribe(this, &QAConsole::OpenConsole);
}

void QAConsole::OpenConsole() {
    isOpen = !isOpen;
    qaPanel->SetActive(isOpen);
}

std::optional<int> QAConsole::ParseLevel(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    // from_chars takes a minus but no plus, so "+7" is cut to "7"; "+-7" keeps its plus and is
    // refused.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused, as is a number beyond
    // int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Numbers below 1 are kept as typed; the level loader wraps them onto a level.
void QAConsole::LoadLevel() {
    const std::optional<int> level = ParseLevel(levelInputField->GetText());
    if (!level) return;
    isOpen = false;
    qaPanel->SetActive(false);
    // LoadLevel takes no number, so the choice is stored first.
    SLS::Data().Game.Level.SetValue(*level);
    if (GameC* game = GameC::Instance()) game->LoadLevel();
}
