/*
 * Ties seven interface component types to the strings that content files use for them. A class can
 * be renamed freely, but changing its string would leave existing content asking for an
 * unregistered name.
 */
#include "engine/ui/UiModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiModule(ComponentRegistry& registry) {
    registry.Register<Button>("Button");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<InputField>("InputField");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Text>("Text");
}

}  // namespace engine
