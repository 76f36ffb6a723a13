#pragma once
#include "game/MonoSingleton.h"
#include "ui/CoinsUI.h"
#include "ui/FinalUI.h"
#include "ui/LevelUI.h"
#include "ui/LoseUI.h"
#include "ui/SettingsUI.h"
#include "ui/WinUI.h"

class GameC;

// Holds the panels of the interface and shows the win or the lose screen when a level ends.
// The other panels run on their own.
class MenuUI : public MonoSingleton<MenuUI> {
public:
    engine::Ref<Morvel::UI::SettingsUI> settingsUI;
    engine::Ref<Morvel::UI::WinUI> winUI;
    engine::Ref<Morvel::UI::LoseUI> loseUI;
    engine::Ref<Morvel::UI::LevelUI> levelUI;
    engine::Ref<Morvel::UI::CoinsUI> coinsUI;
    engine::Ref<Morvel::UI::FinalUI> finalUI;
    ENGINE_FIELDS(MenuUI, settingsUI, winUI, loseUI, levelUI, coinsUI, finalUI)

    void Init();
    void OnLevelEnd(bool playerWon);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<GameC> game;
};
