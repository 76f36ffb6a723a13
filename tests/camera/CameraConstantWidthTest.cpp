/*
 * Checks that CameraConstantWidth keeps a camera's designed view when the screen changes shape, by
 * rewriting the vertical field of view or the orthographic size. The first two tests load a scene
 * with one camera, set the screen size, step a frame and read the camera, since the new value is
 * written during the frame and not when the size is set. The last test loads a scene with an
 * unusable reference resolution and expects the load itself to fail.
 */
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class CameraConstantWidthTest : public testing_support::HeadlessFixture {
protected:
    ~CameraConstantWidthTest() override { engine::Screen::SetSize(450, 800); }

    // The reference points into the loaded scene, so it must be fetched again after each
    // RestartRuntime.
    engine::Camera& LoadCamera(bool orthographic, float widthOrHeight) {
        LoadScene(std::string(R"({"objects": [{"id": "cam", "name": "Cam", "components": [
            {"type": "Camera", "fieldOfView": 60, "orthographicSize": 5, "orthographic": )") +
                  (orthographic ? "true" : "false") + R"(},
            {"type": "CameraConstantWidth", "widthOrHeight": )" +
                  std::to_string(widthOrHeight) + "}]}]}");
        return *FindComponent<engine::Camera>("Cam");
    }
};

TEST_F(CameraConstantWidthTest, TheDesignedWidthHoldsOnEveryScreenShape) {
    struct Case {
        bool orthographic;
        float widthOrHeight;
        int width, height;
        float expected;  // vertical field of view in degrees, or orthographic size
    };
    // The designed shape here is 720x1280. At 1080x2340 the screen is narrower by 0.5625 / 0.4615
    // = 1.21875, so size 5 becomes 6.09375, and 60 degrees becomes 2 * atan(tan(30) * 1.21875) =
    // 70.26. A widthOrHeight of 0 holds the width and 1 holds the height; 0.5 gives the mean of
    // the two angles, (70.26 + 60) / 2 = 65.13, and 2 acts like 1.
    const Case cases[] = {
        {false, 0, 720, 1280, 60.0f},  {false, 0, 1080, 2340, 70.26f},  {false, 0, 768, 1024, 46.83f},
        {false, 1, 1080, 2340, 60.0f}, {false, 1, 768, 1024, 60.0f},    {false, 0.5f, 1080, 2340, 65.13f},
        {true, 0, 720, 1280, 5.0f},    {true, 0, 1080, 2340, 6.09375f}, {true, 0, 768, 1024, 3.75f},
        {true, 1, 1080, 2340, 5.0f},   {false, 2, 1080, 2340, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orthographic ? "orthographic" : "perspective") + " widthOrHeight " +
                     std::to_string(c.widthOrHeight) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        RestartRuntime();
        engine::Screen::SetSize(450, 800);  // the designed values are the camera's, whatever the screen at start
        engine::Camera& cam = LoadCamera(c.orthographic, c.widthOrHeight);
        Step(1);
        engine::Screen::SetSize(c.width, c.height);
        Step(1);
        const float value = c.orthographic ? cam.orthographicSize : cam.fieldOfView;
        EXPECT_NEAR(value, c.expected, 0.01f);

        // Anything else writing the camera is overwritten on the next frame.
        cam.fieldOfView = 90;
        // Both fields are spoiled, so the check below works for either projection.
        cam.orthographicSize = 1;
        Step(1);
        EXPECT_NEAR(c.orthographic ? cam.orthographicSize : cam.fieldOfView, c.expected, 0.01f);
    }
}

TEST_F(CameraConstantWidthTest, KeepingTheHeightOnWiderScreensNeverShowsLessThanTheDesignedView) {
    LoadScene(R"({"objects": [{"id": "cam", "name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60},
        {"type": "CameraConstantWidth", "keepHeightWhenWider": true}]}]})");
    engine::Camera& cam = *FindComponent<engine::Camera>("Cam");
    // 768x1024 would give 46.83 if the width alone were held, but here it stays at 60. One camera
    // goes through all the sizes in turn, so a value worked out from the previous result instead
    // of the designed one would drift and fail.
    const std::pair<std::pair<int, int>, float> cases[] = {
        {{1080, 2520}, 74.3f}, {{1080, 2340}, 70.26f}, {{720, 1280}, 60},   // taller: the designed width
        {{768, 1024}, 60},     {{1920, 1080}, 60},     {{2560, 1080}, 60},  // wider: the designed height
    };
    for (const auto& [size, fov] : cases) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        engine::Screen::SetSize(size.first, size.second);
        Step(1);
        EXPECT_NEAR(cam.fieldOfView, fov, 0.01f);
    }
}

// With a height of 0 the reference has no aspect ratio to work from. The message must name the
// file, the object and the field, so that whoever wrote the scene can find the mistake.
TEST_F(CameraConstantWidthTest, AReferenceScreenWithoutAreaIsAContentError) {
    try {
        Scenes().LoadSceneFromTextNow(R"({"objects": [{"id": "cam", "name": "Cam", "components": [
            {"type": "Camera"}, {"type": "CameraConstantWidth", "defaultResolution": [720, 0]}]}]})",
                                      "cam.json", engine::LoadSceneMode::Additive);
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("cam.json: object 'cam' named 'Cam'"), std::string::npos) << message;
        EXPECT_NE(message.find("defaultResolution"), std::string::npos) << message;
    }
}
}  // namespace
