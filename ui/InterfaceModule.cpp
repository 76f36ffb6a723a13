/*
 * Binds each interface component type to the string by which content refers to it. The types are a
 * mix of shared bases, panels built on them and components that are not panels; each has its own
 * entry, whatever it derives from.
 */
#include "ui/InterfaceModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/BaseEndScreenUI.h"
#include "ui/BaseUIBehaviour.h"
#include "ui/CoinsUI.h"
#include "ui/FPSCounter.h"
#include "ui/FeedbackOnPlay.h"
#include "ui/FinalUI.h"
#include "ui/Footsteps.h"
#include "ui/GameFeedback.h"
#include "ui/LevelUI.h"
#include "ui/LoadingScreen.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/MusicDirector.h"
#include "ui/ProgressBar.h"
#include "ui/QAConsole.h"
#include "ui/SceneFaderUI.h"
#include "ui/SettingsUI.h"
#include "ui/StageProgress.h"
#include "ui/StarsUI.h"
#include "ui/TutorialController.h"
#include "ui/Tutorial_DragToMove.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_Swipe.h"
#include "ui/Tutorial_TapTapTap.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"
#include "ui/WinUI.h"

void RegisterInterfaceModule(engine::ComponentRegistry& registry) {
    // Usable by itself: ScreenButton returns null by default, which gives a fading screen with no
    // button to switch on or off.
    registry.Register<Morvel::UI::BaseEndScreenUI>("BaseEndScreenUI");
    // The base has working versions of its virtual methods, so content can use it directly as a
    // plain panel that shows and hides its content.
    registry.Register<Morvel::UI::BaseUIBehaviour>("BaseUIBehaviour");
    registry.Register<Morvel::UI::CoinsUI>("CoinsUI");
    // DebugOverlays, which this counter consults, has no entry here because it is an engine system
    // found through the runtime, not a component.
    registry.Register<Morvel::UI::FPSCounter>("FPSCounter");
    // The FeedbackCue inside this component and GameFeedback needs no entry: it is a field value,
    // read through its FieldTraits.
    registry.Register<Morvel::UI::FeedbackOnPlay>("FeedbackOnPlay");
    registry.Register<Morvel::UI::FinalUI>("FinalUI");
    registry.Register<Morvel::UI::Footsteps>("Footsteps");
    registry.Register<Morvel::UI::GameFeedback>("GameFeedback");
    registry.Register<Morvel::UI::LevelUI>("LevelUI");
    registry.Register<Morvel::UI::LoadingScreen>("LoadingScreen");
    registry.Register<Morvel::UI::LoseUI>("LoseUI");
    // MenuUI and QAConsole are declared outside Morvel::UI. The registered names leave the
    // namespace out, so content sees no difference.
    registry.Register<MenuUI>("MenuUI");
    registry.Register<Morvel::UI::MusicDirector>("MusicDirector");
    registry.Register<Morvel::UI::ProgressBar>("ProgressBar");
    registry.Register<QAConsole>("QAConsole");
    registry.Register<Morvel::UI::SceneFaderUI>("SceneFaderUI");
    registry.Register<Morvel::UI::SettingsUI>("SettingsUI");
    registry.Register<Morvel::UI::StageProgress>("StageProgress");
    registry.Register<Morvel::UI::StarsUI>("StarsUI");
    registry.Register<Morvel::UI::TutorialController>("TutorialController");
    // The underscore is part of the registered name, so content must include it.
    registry.Register<Morvel::UI::Tutorial_DragToMove>("Tutorial_DragToMove");
    registry.Register<Morvel::UI::Tutorial_HoldToMove>("Tutorial_HoldToMove");
    registry.Register<Morvel::UI::Tutorial_Swipe>("Tutorial_Swipe");
    registry.Register<Morvel::UI::Tutorial_TapTapTap>("Tutorial_TapTapTap");
    registry.Register<Morvel::UI::Tutorial_TapToPlay>("Tutorial_TapToPlay");
    registry.Register<Morvel::UI::Tutorial_TypeText>("Tutorial_TypeText");
    registry.Register<Morvel::UI::WinUI>("WinUI");
}
