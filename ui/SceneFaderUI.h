#pragma once
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class GameC;

namespace Morvel::UI {

// A full-screen image over everything that hides each level while it loads: opaque from the
// first frame and whenever a level starts loading, faded out once the level is ready. A level
// change that starts while the previous fade-out still runs stops that fade, so the next level
// always loads behind an opaque image. The loading label (loadingScreen) is shown while the image
// is opaque and hidden when the fade-out starts. The fade runs on real time, so neither a pause
// nor a slow motion holds the level covered.
class SceneFaderUI : public engine::Component {
public:
    float fadeTime = 0.5f;                           // seconds of the fade-out
    engine::Ref<engine::SceneObject> loadingScreen;  // the loading label's object, or none
    ENGINE_FIELDS(SceneFaderUI, fadeTime, loadingScreen)

    // Opaque at once; the image's colour is kept.
    void FadeSilent();
    void OnLevelStartLoading(int levelNumber);
    void OnLevelLoaded(int levelNumber);
    // The image still shows over the level (until its fade-out has ended).
    bool Covering() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Image> fadeImage;  // the image of this object
    engine::Ref<GameC> game;
    engine::Tween fade;
};

}  // namespace Morvel::UI
