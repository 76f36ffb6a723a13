#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class GameC;

namespace Morvel::UI {

// A panel of the game's interface. It sets itself up once the game announces that start-up is
// complete, and shows or hides its visual root (`content`, another object) rather than itself,
// so a hidden panel still hears the game's events.
class BaseUIBehaviour : public engine::Component {
public:
    bool hideOnInit = false;                   // hide the panel as soon as it is set up
    engine::Ref<engine::SceneObject> content;  // the panel's visual root
    ENGINE_FIELDS(BaseUIBehaviour, hideOnInit, content)

    virtual void Init();
    virtual void Show();
    virtual void Hide();

    void Start() override;
    void OnDestroy() override;

protected:
    // The game the panel subscribed to on its first frame, if there was one.
    GameC* Game() const { return game.Get(); }

private:
    engine::Ref<GameC> game;
};

}  // namespace Morvel::UI
