/*
 * Builds a throwaway content folder holding a build list, a feedback prefab and a HUD scene, so
 * tests of the UiHandler can load it through the same build list path as the game. The constructor
 * writes the fixed files and sets the content root; LaunchHud must then be called to write the
 * scene and load it. After that, Object, Rect and TextOf reach the HUD's parts by name, including
 * those on panels that start inactive.
 */
#pragma once
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "legacy/UiHandler.h"
#include "tests/support/HeadlessFixture.h"

// A content folder with a HUD scene: a camera looking down +z from the origin, a 720 x 1280
// canvas carrying the UiHandler, its labels and panels, and a feedback image prefab of 40 x 40.
// The coin panel (200 x 80) sits at (-200, 500) and the free text (300 x 60) at (150, 400), both
// anchored at the canvas centre like the feedback image.
class LegacyHudFixture : public testing_support::HeadlessFixture {
protected:
    // The build list names scenes/hud.json before that file exists. LaunchHud fills it in later,
    // because its text depends on what each test passes.
    LegacyHudFixture() {
        content.Write("build.json", R"({"scenes": ["scenes/hud.json"]})");
        content.Write("prefabs/feedback.json", R"({"objects": [{"id": "f", "name": "Feedback",
            "transform": {"type": "RectTransform", "sizeDelta": [40, 40]}, "components": [{"type": "Image", "color": "#FFD23F"}]}]})");
        SetContentRoot(content.Path());
    }

    // Writes scenes/hud.json with the given UiHandler fields added and loads it as the game would.
    void LaunchHud(const std::string& handlerFields = "", bool startPanelActive = false) {
        // The scene file has to be written before the load, which takes index 0, the one entry in
        // build.json.
        content.Write("scenes/hud.json", HudScene(handlerFields, startPanelActive));
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
    }

    // handlerFields is pasted straight behind the last UiHandler field, inside the same JSON
    // object, so a non-empty value must begin with a comma, as in , "someField": 1. An empty
    // string leaves the JSON valid.
    static std::string HudScene(const std::string& handlerFields, bool startPanelActive) {
        // The ids tie the handler's fields to the objects further down, so renaming an id means
        // changing both places. Level Complete and Game Over start inactive, which also hides Coin
        // Gain and Retry beneath them. The progress fill starts at 0.5, so a change in either
        // direction can be seen.
        return R"({"objects": [
          {"id": "camera", "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"id": "hud", "name": "HUD", "transform": {"type": "RectTransform"}, "components": [
            {"type": "Canvas", "referenceResolution": [720, 1280]},
            {"type": "UiHandler", "progressBarFG": "barFill", "textCoins": "coins", "textCoinsLevelCompleted": "gain",
             "textOther": "other", "buttonRetry": "retry", "panelLevelCompleted": "complete", "panelStart": "start",
             "panelLevelGameOver": "over", "panelCoins": "coinPanel", "panelCoinsLevelCompleted": "gainLine",
             "panelProgressBar": "bar", "panelTextLevel": "levelPanel",
             "pickUpFeedbackImageTemplate": {"prefab": "prefabs/feedback.json"})" +
               handlerFields + R"(}]},
          {"id": "coinPanel", "name": "Coin Panel", "parent": "hud",
           "transform": {"type": "RectTransform", "anchoredPosition": [-200, 500], "sizeDelta": [200, 80]}},
          {"id": "coins", "name": "Coins", "parent": "coinPanel", "transform": {"type": "RectTransform"},
           "components": [{"type": "Text", "text": "0"}]},
          {"id": "other", "name": "Other Text", "parent": "hud",
           "transform": {"type": "RectTransform", "anchoredPosition": [150, 400], "sizeDelta": [300, 60]},
           "components": [{"type": "Text", "text": "GO"}]},
          {"id": "bar", "name": "Progress Bar", "parent": "hud", "transform": {"type": "RectTransform"}},
          {"id": "barFill", "name": "Progress Fill", "parent": "bar", "transform": {"type": "RectTransform"},
           "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0.5}]},
          {"id": "levelPanel", "name": "Level Panel", "parent": "hud", "transform": {"type": "RectTransform"}},
          {"id": "start", "name": "Start Panel", "parent": "hud", "active": )" +
               std::string(startPanelActive ? "true" : "false") + R"(, "transform": {"type": "RectTransform"}},
          {"id": "complete", "name": "Level Complete", "parent": "hud", "active": false, "transform": {"type": "RectTransform"}},
          {"id": "gainLine", "name": "Coin Gain Line", "parent": "complete", "transform": {"type": "RectTransform"}},
          {"id": "gain", "name": "Coin Gain", "parent": "gainLine", "transform": {"type": "RectTransform"},
           "components": [{"type": "Text", "text": ""}]},
          {"id": "over", "name": "Game Over", "parent": "hud", "active": false, "transform": {"type": "RectTransform"}},
          {"id": "retry", "name": "Retry", "parent": "over", "transform": {"type": "RectTransform"},
           "components": [{"type": "Image"}, {"type": "Button"}]}]})";
    }

    // Tries the quick lookup by name first and falls back to a scan for inactive objects such as
    // Level Complete. The name must exist in the HUD scene, and LaunchHud must have run, because
    // the scan reads the scene at index 0.
    engine::SceneObject& Object(const char* name) {
        engine::SceneObject* o = Find(name);
        if (!o) {
            // Inactive objects are not found by name; look through the scene.
            engine::Scene& scene = Scenes().GetSceneAt(0);
            // The first object with the name wins, so names in the scene need to stay unique.
            for (size_t i = 0; i < scene.ObjectCount(); ++i)
                if (scene.ObjectAt(i).Name() == name) return scene.ObjectAt(i);
        }
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Casting to a reference throws std::bad_cast when the object has a plain transform, so this
    // is for HUD elements and not for the Camera object, which declares no RectTransform.
    engine::RectTransform& Rect(engine::SceneObject& o) {
        return dynamic_cast<engine::RectTransform&>(o.GetTransform());
    }
    // Going through Object lets a test read a label on a closed panel, such as Coin Gain. The
    // object must carry a Text component, since the pointer is used unchecked.
    std::string TextOf(const char* name) { return Object(name).GetComponent<engine::Text>()->GetText(); }

    // Members are constructed before the constructor body runs, so the folder is ready for the
    // first Write. GoogleTest creates a new fixture object for each test, which gives each test
    // its own folder object.
    testing_support::TempDir content;
};
