/*
 * Runs the tween helpers for alpha, fill and anchored position against small components that keep
 * each value behind a getter and a setter. The fixture puts one of each on a single object in a
 * headless scene. The test starts four tweens of 0.5 s, advances time by hand in frames of 0.1 s,
 * and checks some values midway and all the goals at the end.
 */
#include <gtest/gtest.h>

#include "engine/tween/UiTweens.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Stand-ins with the accessors of the UI components.
class Group : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1;
};

class Picture : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float FillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f; }

private:
    Color color_{0.2f, 0.4f, 0.6f, 1.0f};
    float fill_ = 0;
};

class Panel : public Component {
public:
    Vector2 AnchoredPosition() const { return position_; }
    void SetAnchoredPosition(Vector2 p) { position_ = p; }

private:
    Vector2 position_{100, 50};
};

class UiTweensTest : public testing_support::HeadlessFixture {
protected:
    UiTweensTest() {
        LoadScene(R"({"objects": [{"id": "ui", "name": "UI"}]})");
        SceneObject* ui = Find("UI");
        group = ui->AddComponent<Group>();
        picture = ui->AddComponent<Picture>();
        panel = ui->AddComponent<Panel>();
    }
    Group* group;
    Picture* picture;
    Panel* panel;
};

TEST_F(UiTweensTest, AlphaFillAndAnchoredPositionReachTheirGoals) {
    // The default alpha is already 1, so it is lowered to 0.5 to give the fade to 1 a distance to
    // cover.
    picture->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    Tweens::Fade(*group, 0.0f, 0.5f);
    Tweens::Fade(*picture, 1.0f, 0.5f);
    Tweens::Fill(*picture, 0.8f, 0.5f);
    Tween flight = Tweens::MoveAnchored(*panel, {-20, 300}, 0.5f).SetEase(Ease::Linear);
    // Three frames bring the tweens to 0.3 / 0.5 = 0.6 of their time. Out-quad turns that into 1 -
    // 0.4 * 0.4 = 0.84, while the linear flight stays at 0.6, which puts x at 100 - 72 = 28.
    Step(3, 0.1f);
    EXPECT_NEAR(group->Alpha(), 1.0f - 0.84f, 1e-5f);  // out-quad by default
    EXPECT_NEAR(panel->AnchoredPosition().x, 100 - 120 * 0.6f, 1e-3f);
    Step(2, 0.1f);
    EXPECT_TRUE(flight.IsDone());
    // Compared exactly: a finished tween must leave the goal itself, not a value that summed frame
    // times bring close to it.
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(picture->FillAmount(), 0.8f);
    EXPECT_EQ(picture->GetColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));  // only the alpha moved
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(-20, 300));
}

}  // namespace
