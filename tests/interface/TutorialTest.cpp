/*
 * Covers the on-screen tutorials from the level flow down to single animations. A small scene with
 * the game managers shows when the controller brings up the start and tap tutorials and which tap
 * starts the run. The generator of the figure-eight is then checked against the curve's equation,
 * and single tutorials are played on a bare canvas, their poses sampled at set times after Play.
 * The last test repeats the main moments in the shipped scene. Time is advanced in frames of 1/60
 * s, so a pose can be read to within about a frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "finale/FinaleController.h"
#include "tests/game/GameFixture.h"
#include "ui/BernoulliLemniscate.h"
#include "ui/TutorialController.h"
#include "ui/Tutorial_DragToMove.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"

namespace {

using Morvel::UI::BernoulliLemniscate;
using Morvel::UI::Tutorial_DragToMove;
using Morvel::UI::Tutorial_TapToPlay;
using Morvel::UI::Tutorial_TypeText;

constexpr float kDt = 1.0f / 60.0f;
const engine::Vector2 kScreenCentre{225, 400};  // the headless screen is 450 x 800

// The game-flow managers, the finale and a canvas holding the two tutorials, a restart button
// in the middle of the screen, and the controller. Both tutorials start active in the file.
class TutorialControllerTest : public GameFixture {
protected:
    // Builds the scene file first, launches the game from it, and only then subscribes the
    // counters. The first level loads some frames after Launch, so its notice is still counted.
    void SetUp() override {
        MakeContent(2);
        std::string main = MainScene(0.0f, 0, true);
        // Cuts the shared scene just before its last "]}", the end of the object list, so that
        // more objects can be appended; the added text closes the list again.
        main.resize(main.rfind("]}"));
        main += R"(,
            {"id": "finale", "name": "Finale", "components": [{"type": "FinaleController"}]},
            {"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "button", "name": "Restart", "parent": "canvas",
             "transform": {"type": "RectTransform", "sizeDelta": [300, 100]},
             "components": [{"type": "Image"}, {"type": "Button"}]},
            {"id": "start", "name": "Start Tutorial", "parent": "canvas", "transform": {"type": "RectTransform"},
             "components": [{"type": "Tutorial_TapTapTap", "hand": "startHand", "moveTime": 0.3, "interval": 0.4}]},
            {"id": "startHand", "parent": "start", "transform": {"type": "RectTransform"},
             "components": [{"type": "Image", "raycastTarget": false}]},
            {"id": "tap", "name": "Tap Tutorial", "parent": "canvas", "transform": {"type": "RectTransform"},
             "components": [{"type": "Tutorial_TapToPlay", "hand": "tapHand", "circle": "tapCircle", "moveTime": 0.2, "interval": 0.1}]},
            {"id": "tapHand", "parent": "tap", "transform": {"type": "RectTransform"},
             "components": [{"type": "Image", "raycastTarget": false}]},
            {"id": "tapCircle", "parent": "tap", "transform": {"type": "RectTransform"},
             "components": [{"type": "Image", "raycastTarget": false}]},
            {"id": "tutorials", "name": "Tutorials", "components": [{"type": "TutorialController", "tutorialItems": ["start", "tap"]}]}
        ]})";
        content.Write("scenes/main.json", main);
        Launch();
        // Looked up once and kept, because the tests go on reading the active flags after the
        // controller has hidden the objects.
        startItem = Find("Start Tutorial");
        tapItem = Find("Tap Tutorial");
        ASSERT_TRUE(startItem && tapItem);
        Game().StartRun.Subscribe([this] { ++runStarts; });
        Game().OnLevelLoaded.Subscribe([this](int) { ++levelsLoaded; });
    }

    bool StartShows() { return startItem->ActiveSelf(); }
    bool TapShows() { return tapItem->ActiveSelf(); }

    // Press and release fall in the same frame, and the step lets the game handle them. The
    // default point is far from the restart button in the middle of the screen, so a plain tap
    // clicks nothing.
    void Tap(engine::Vector2 at = {60, 700}) {
        engine::Input::System()->PressPointer(at);
        engine::Input::System()->ReleasePointer(at);
        Step(1, kDt);
    }

    // Runs frames until the next level-loaded notice.
    void UntilLoaded() {
        // Compares with the count at entry, so loads that were already counted do not satisfy the
        // wait. It gives up after 30 frames, and the failed assertion ends just this helper, not
        // the calling test.
        const int before = levelsLoaded;
        for (int i = 0; i < 30 && levelsLoaded == before; ++i) Step(1, kDt);
        ASSERT_GT(levelsLoaded, before);
    }

    engine::SceneObject* startItem = nullptr;
    engine::SceneObject* tapItem = nullptr;
    // Both counters run from SetUp on and are not reset, so tests compare against an earlier value
    // when more than one run or load takes place.
    int runStarts = 0;
    int levelsLoaded = 0;
};

TEST_F(TutorialControllerTest, EveryLevelLoadShowsTheStartTutorialAndTheFirstTapStartsTheRun) {
    Step(1, kDt);
    EXPECT_FALSE(StartShows()) << "hidden at start-up, whatever the file says";
    EXPECT_FALSE(TapShows());
    // The managers are running but the first level has not loaded, so this tap must not count as
    // the start of a run.
    Tap();
    EXPECT_EQ(runStarts, 0) << "no run before a level has loaded";

    enum class Load { First, Restart, Next, RestartAfterLoss };
    // The four ways of loading run one after another in the same game, so each also starts from
    // the state the previous run left behind.
    for (Load load : {Load::First, Load::Restart, Load::Next, Load::RestartAfterLoss}) {
        SCOPED_TRACE(static_cast<int>(load));
        if (load == Load::Restart) Game().RestartLevel();
        if (load == Load::Next) Game().NextLevel();
        if (load == Load::RestartAfterLoss) {
            Game().LevelEnd(false);
            Game().RestartLevel();
        }
        UntilLoaded();
        EXPECT_TRUE(StartShows());
        // 60 frames without input show that the tutorial does not time out.
        StepSeconds(1.0f, kDt);
        EXPECT_TRUE(StartShows()) << "it shows until a tap";
        // The count grows by one in each round, so the check is against the value just before the
        // tap.
        const int before = runStarts;
        Tap();
        EXPECT_FALSE(StartShows());
        EXPECT_EQ(runStarts, before + 1);
    }
}

TEST_F(TutorialControllerTest, TapsWhileTheStartTutorialIsHiddenStartNoRun) {
    UntilLoaded();
    Tap();
    ASSERT_EQ(runStarts, 1);
    // Only the first tap, made while the start tutorial showed, may start a run; these later ones
    // must leave the count at 1.
    for (int i = 0; i < 10; ++i) Tap();  // during the run
    FinaleController::Instance()->StartFinale(0.5f);
    Step(1, kDt);
    EXPECT_TRUE(TapShows()) << "the tap tutorial shows during the finale";
    for (int i = 0; i < 20; ++i) Tap();  // tapping for power
    // The 20 taps took a third of a second; two more seconds without taps let the window close.
    StepSeconds(2.0f, kDt);
    EXPECT_FALSE(TapShows()) << "hidden when the tap window closes";
    Game().LevelEnd(true);
    for (int i = 0; i < 5; ++i) Tap();  // on the end screen
    EXPECT_EQ(runStarts, 1);
    EXPECT_FALSE(StartShows());
}

TEST_F(TutorialControllerTest, ATapOnAButtonWhileTheStartTutorialShowsAlsoStartsTheRun) {
    UntilLoaded();
    int clicks = 0;
    FindComponent<engine::Button>("Restart")->OnClick().Subscribe([&] { ++clicks; });
    // One tap has to do two things: the button gets its click and the run starts too, so the
    // button must not use up the tap.
    Tap(kScreenCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(runStarts, 1);
    EXPECT_FALSE(StartShows());
}

TEST_F(TutorialControllerTest, AListWithoutTheTwoTutorialsIsALoadErrorNamingTheObject) {
    // The list holds a single item, while the controller works with two: the start tutorial at
    // index 0 and the tap tutorial at index 1.
    const std::string message = ContentErrorOf(
        R"({"objects": [{"id": "t", "name": "Lonely", "components": [{"type": "Tutorial_TypeText"}]},
                        {"id": "c", "name": "Tutorials", "components": [{"type": "TutorialController", "tutorialItems": ["t"]}]}]})",
        "short.json");
    // The message has to name the file, the object and the field, so that the faulty list can be
    // found in a scene.
    EXPECT_NE(message.find("short.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Tutorials"), std::string::npos) << message;
    EXPECT_NE(message.find("tutorialItems"), std::string::npos) << message;
}

TEST(BernoulliLemniscateTest, SixtyThreePointsOnTheCurveFromTheRightTip) {
    const engine::Vector3 centre{40, -20, 7};
    // c is the distance from the centre to each focus of the curve, and a = c * sqrt(2), about
    // 141.4, is the distance to its left and right tips.
    const float c = 100.0f;
    const float a = c * std::sqrt(2.0f);
    const std::vector<engine::Vector2> points = BernoulliLemniscate::GeneratePoint(centre, c);
    // The parameter t runs from 0 to 6.2 in steps of 0.1, which makes 62 steps and 63 points;
    // index 31 is therefore t = 3.1.
    ASSERT_EQ(points.size(), 63u);
    EXPECT_FLOAT_EQ(points.front().x, centre.x + a);
    EXPECT_FLOAT_EQ(points.front().y, centre.y);
    for (const engine::Vector2& p : points) {
        // (x² + y²)² = a² (x² − y²) around the centre
        const float x = p.x - centre.x, y = p.y - centre.y;
        // Both sides of the curve's equation are divided by a², which leaves them in squared units
        // and keeps the tolerance of 0.5 meaningful for numbers of this size.
        EXPECT_NEAR((x * x + y * y) * (x * x + y * y) / (a * a), x * x - y * y, 0.5f) << p.x << ", " << p.y;
    }
    // t = 3.1 is the point nearest the left tip; the last point, t = 6.2, is short of the right tip, below it.
    EXPECT_NEAR(points[31].x, centre.x - a, 1.0f);
    // In the usual form x = a cos t / (1 + sin² t), t = 6.2 gives about 0.99a, between the two
    // bounds. The sine is slightly negative there, so the point lies below the centre.
    EXPECT_LT(points.back().x, centre.x + a);
    EXPECT_GT(points.back().x, centre.x + 0.95f * a);
    EXPECT_LT(points.back().y, centre.y);
}

// One tutorial on a canvas, played directly.
class TutorialItemTest : public testing_support::HeadlessFixture {
protected:
    // Takes whole objects separated by commas, with no comma before or after them, and puts them
    // behind the canvas in one scene. The single frame lets the components start before a test
    // calls Play.
    void LoadItem(const std::string& objects) {
        LoadScene(R"({"objects": [{"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"},
                     "components": [{"type": "Canvas"}]}, )" +
                  objects + "]}");
        Step(1, kDt);
    }
    // Puts the text component and its typing tutorial on the same object. The text is pasted into
    // the JSON as it stands, so it must not hold quotes or backslashes.
    void LoadTypeText(const std::string& text, Tutorial_TypeText::TimeType type, float time) {
        LoadItem(R"({"id": "label", "name": "Label", "parent": "canvas", "transform": {"type": "RectTransform"},
                     "components": [{"type": "Text", "text": ")" +
                 text + R"("},
                                    {"type": "Tutorial_TypeText", "text": "label", "time": )" +
                 std::to_string(time) + R"(, "timeType": ")" +
                 (type == Tutorial_TypeText::TimeType::FullTime ? "FullTime" : "TimeForEachChar") + R"("}]})");
        // Set anew on each load, as a restarted runtime no longer has the objects found before.
        label = FindComponent<engine::Text>("Label");
        typer = FindComponent<Tutorial_TypeText>("Label");
    }
    // A figure-eight of 3.15 s between markers 200 apart, its hand ("Hand") at (30, -200).
    Tutorial_DragToMove* LoadDragToMove() {
        LoadItem(R"({"id": "item", "name": "Item", "parent": "canvas", "transform": {"type": "RectTransform"},
                     "components": [{"type": "Tutorial_DragToMove", "hand": "hand", "leftInfinityCenter": "left",
                                     "rightInfinityCenter": "right", "moveTime": 3.15}]},
                    {"id": "left", "parent": "item", "transform": {"type": "RectTransform", "anchoredPosition": [-100, 0]}},
                    {"id": "right", "parent": "item", "transform": {"type": "RectTransform", "anchoredPosition": [100, 0]}},
                    {"id": "hand", "name": "Hand", "parent": "item", "transform": {"type": "RectTransform", "anchoredPosition": [30, -200]}})");
        return FindComponent<Tutorial_DragToMove>("Item");
    }
    // The label's text whenever it changes, with the seconds since the start.
    std::vector<std::pair<double, std::string>> WatchLabel(float seconds) {
        std::vector<std::pair<double, std::string>> changes;
        // Times are measured from here, so call this directly after Play for the changes to line
        // up with the tutorial's own clock.
        const double start = engine::Time::Now();
        // The text already on the label counts as seen and is not reported as a change.
        std::string last = label->GetText();
        // The small margin stops the loop when the summed frame times fall a hair short of the
        // wanted length; otherwise one extra frame would run.
        while (engine::Time::Now() - start < seconds - 1e-6) {
            Step(1, kDt);
            // The assignment inside the braces stores the new text in the list and remembers it
            // for the next comparison.
            if (label->GetText() != last) changes.push_back({engine::Time::Now() - start, last = label->GetText()});
        }
        return changes;
    }
    // Both stay null until LoadTypeText has run.
    engine::Text* label = nullptr;
    Tutorial_TypeText* typer = nullptr;
};

TEST_F(TutorialItemTest, TypeTextAppendsOneCharacterPerIntervalAndEndsOnTime) {
    struct Case {
        std::string text;
        Tutorial_TypeText::TimeType type;
        float time;
        std::vector<std::pair<double, std::string>> expected;
    };
    using T = Tutorial_TypeText::TimeType;
    // FullTime spreads the time over the whole text: 2.0 s for four characters is one every 0.5 s.
    // TimeForEachChar is the interval itself, so 0.25 s ends at 1.0 s. The accented case has three
    // characters but five bytes in UTF-8, and 1.5 s over three gives 0.5 s, so characters are
    // counted and never split. An empty text produces no change.
    const std::vector<Case> cases = {
        {"TAP!", T::FullTime, 2.0f, {{0.5, "T"}, {1.0, "TA"}, {1.5, "TAP"}, {2.0, "TAP!"}}},
        {"TAP!", T::TimeForEachChar, 0.25f, {{0.25, "T"}, {0.5, "TA"}, {0.75, "TAP"}, {1.0, "TAP!"}}},
        {"ÉTÉ", T::FullTime, 1.5f, {{0.5, "É"}, {1.0, "ÉT"}, {1.5, "ÉTÉ"}}},
        {"", T::FullTime, 2.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RestartRuntime();
        LoadTypeText(c.text, c.type, c.time);
        typer->Play();
        EXPECT_EQ(label->GetText(), "") << "the label empties at the start";
        // Watches past the longest case of 2.0 s, so characters typed after the expected end would
        // show up in the count.
        const auto changes = WatchLabel(3.0f);
        ASSERT_EQ(changes.size(), c.expected.size());
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_NEAR(changes[i].first, c.expected[i].first, 1.5 * kDt) << i;
            EXPECT_EQ(changes[i].second, c.expected[i].second);
        }
    }
}

TEST_F(TutorialItemTest, AStoppedTypeTextKeepsItsPartialTextAndTypesOnlyThatNextTime) {
    LoadTypeText("SWIPE", Tutorial_TypeText::TimeType::TimeForEachChar, 0.2f);
    typer->Play();
    // At 0.2 s a character, letters appear at 0.2 s and 0.4 s; 0.5 s is between the second and the
    // third.
    StepSeconds(0.5f, kDt);
    typer->Stop();
    EXPECT_EQ(label->GetText(), "SW");
    EXPECT_FALSE(label->Owner().ActiveSelf());
    StepSeconds(1.0f, kDt);
    EXPECT_EQ(label->GetText(), "SW") << "nothing more is typed once stopped";
    // Play takes what the label holds now as the text to type. That is "SW", so two changes follow
    // and the rest of the word does not come back.
    typer->Play();
    const auto changes = WatchLabel(2.0f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back().second, "SW");
}

TEST_F(TutorialItemTest, TapToPlayFlashesTheCircleWhenTheHandIsFullyPressed) {
    LoadItem(R"({"id": "item", "name": "Item", "parent": "canvas", "transform": {"type": "RectTransform"},
                 "components": [{"type": "Tutorial_TapToPlay", "hand": "hand", "circle": "circle", "moveTime": 0.5, "interval": 0.5}]},
                {"id": "hand", "name": "Hand", "parent": "item", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
                {"id": "circle", "name": "Circle", "parent": "item", "transform": {"type": "RectTransform"},
                 "components": [{"type": "Image", "color": "#FF000080"}]})");
    auto* item = FindComponent<Tutorial_TapToPlay>("Item");
    auto* hand = Find("Hand");
    auto* circle = FindComponent<engine::Image>("Circle");
    const double start = engine::Time::Now();
    item->Play();
    // The scene gives the circle a half-transparent red, so this shows that Play itself sets the
    // colour.
    EXPECT_EQ(circle->GetColor(), engine::Color(1, 1, 1, 0)) << "white and transparent at the start";
    struct Pose {
        double at;    // seconds since Play
        float scale;  // of the hand
        float alpha;  // of the circle
    };
    // A cycle lasts 2 x 0.5 + 0.5 s: pressed at 0.5 s, released at 1.0 s, the circle shows
    // from 0.325 s to 0.675 s, brightest at 0.5 s.
    const Pose poses[] = {{0.25, 0.95f, 0.0f}, {0.5, 0.9f, 1.0f}, {0.75, 0.95f, 0.0f},
                          {1.25, 1.0f, 0.0f},  {2.0, 0.9f, 1.0f}, {3.5, 0.9f, 1.0f}};
    // The poses must be in rising order of time, because the loop only steps forward. Later ones
    // fall into repeated cycles of 1.5 s: 1.25 s is in the rest at the end of the first, while 2.0
    // s and 3.5 s are both 0.5 s into a cycle, the moment of the full press.
    for (const Pose& pose : poses) {
        while (engine::Time::Now() - start < pose.at - 1e-6) Step(1, kDt);
        SCOPED_TRACE(pose.at);
        EXPECT_NEAR(hand->GetTransform().LocalScale().x, pose.scale, 0.02f);
        EXPECT_NEAR(circle->GetColor().a, pose.alpha, 0.06f);
    }
    item->Stop();
    EXPECT_FALSE(item->Owner().ActiveSelf());
}

TEST_F(TutorialItemTest, SlidingHandsPassThroughTheirPosesOnTime) {
    struct Pose {
        double at;  // seconds since Play
        // The hand slides by its pivot and not by its position: pivot x 0 draws the image to the
        // right of its point, 0.5 centred on it and 1 to the left.
        float pivotX, scale, alpha;
    };
    struct Case {
        std::string component;  // the tutorial's component, its hand named "Hand"
        std::vector<Pose> poses;
    };
    // Hold: press 0.2 s, right 0.5 s, across 1.0 s, back 0.5 s, release 0.2 s, rest 0.4 s (2.8 s).
    // Swipe: right and fading 0.6 s, then from the centre left and fading 0.6 s (1.2 s).
    const std::vector<Case> cases = {
        {R"({"type": "Tutorial_HoldToMove", "hand": "hand", "moveTime": 1.0, "pressTime": 0.2, "interval": 0.4})",
         {{0.1, 0.5f, 0.9f, 1.0f},
          {0.75, 0.0f, 0.8f, 1.0f},
          {1.25, 0.5f, 0.8f, 1.0f},
          {1.75, 1.0f, 0.8f, 1.0f},
          {2.5, 0.5f, 1.0f, 1.0f},
          {2.9, 0.5f, 0.9f, 1.0f},
          {3.55, 0.0f, 0.8f, 1.0f}}},
        {R"({"type": "Tutorial_Swipe", "hand": "hand", "moveTime": 1.2})",
         {{0.3, 0.25f, 1.0f, 0.5f}, {0.9, 0.75f, 1.0f, 0.5f}, {1.5, 0.25f, 1.0f, 0.5f}, {4.5, 0.75f, 1.0f, 0.5f}}},
    };
    // Later times check that the cycle repeats. For the hold, 2.9 s is 0.1 s into the second
    // cycle, half way through the press, hence scale 0.9. For the swipe, 4.5 s is three cycles of
    // 1.2 s plus 0.9 s, half way through the move to the left, hence pivot 0.75 and alpha 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The object names repeat from case to case, so each case starts in a fresh runtime with a
        // scene of its own.
        RestartRuntime();
        LoadItem(
            R"({"id": "item", "name": "Item", "parent": "canvas", "transform": {"type": "RectTransform"}, "components": [)" +
            c.component + R"(]},
                    {"id": "hand", "name": "Hand", "parent": "item", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]})");
        // Looked up by the common base type, so the same loop can play either tutorial.
        auto* item = FindComponent<Morvel::UI::TutorialItem>("Item");
        auto* hand = FindComponent<engine::Image>("Hand");
        const double start = engine::Time::Now();
        item->Play();
        for (const Pose& pose : c.poses) {
            while (engine::Time::Now() - start < pose.at - 1e-6) Step(1, kDt);
            SCOPED_TRACE(pose.at);
            EXPECT_NEAR(hand->GetRectTransform().Pivot().x, pose.pivotX, 0.05f);
            // The slide is purely sideways, so the vertical pivot has to stay in the middle.
            EXPECT_NEAR(hand->GetRectTransform().Pivot().y, 0.5f, 1e-6f);
            EXPECT_NEAR(hand->GetTransform().LocalScale().x, pose.scale, 0.03f);
            EXPECT_NEAR(hand->GetColor().a, pose.alpha, 0.05f);
        }
    }
}

TEST_F(TutorialItemTest, DragToMoveTracesAFigureEightAroundTheHandAndStopsBackAtItsCentre) {
    Tutorial_DragToMove* item = LoadDragToMove();
    engine::Transform& hand = Find("Hand")->GetTransform();
    // The markers are 200 apart, so c is 100 and each tip lies about 141.4 from the centre.
    const float a = 100.0f * std::sqrt(2.0f);
    // The second centre differs from the place in the scene, so the figure has to be built around
    // where the hand stands at Play.
    for (const engine::Vector3 centre : {engine::Vector3(30, -200, 0), engine::Vector3(-50, 120, 0)}) {
        SCOPED_TRACE(centre.x);
        hand.SetLocalPosition(centre);
        item->Play();
        // Starting values far outside the figure, so the first frame replaces all four.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // A lap of 3.15 s is 189 frames, so 200 frames pass both tips and the top and bottom of
        // both lobes.
        for (int i = 0; i < 200; ++i) {  // one lap of 3.15 s and a bit
            Step(1, kDt);
            const engine::Vector3 p = hand.LocalPosition();
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(maxX, centre.x + a, 2.0f);
        EXPECT_NEAR(minX, centre.x - a, 2.0f);
        EXPECT_NEAR(maxY - centre.y, centre.y - minY, 2.0f) << "as far above the centre as below";
        // For this curve the greatest height is a / (2 * sqrt(2)), here 141.4 / 2.83 = 50, or half
        // of c.
        EXPECT_NEAR(maxY - centre.y, a / (2 * std::sqrt(2.0f)), 2.0f);  // the lobes' half height
        item->Stop();
        EXPECT_EQ(hand.LocalPosition(), centre) << "back at the centre, so the next start traces the same figure";
        Step(30, kDt);
        EXPECT_EQ(hand.LocalPosition(), centre) << "and nothing moves it once stopped";
    }
}

TEST_F(TutorialItemTest, DragToMovePlayedAgainWhileShowingRestartsFromItsCentre) {
    Tutorial_DragToMove* item = LoadDragToMove();
    engine::Transform& hand = Find("Hand")->GetTransform();
    item->Play();
    // After 40 frames, about 0.67 s, the hand is away from its centre, which is what makes the
    // second Play a real test.
    Step(40, kDt);
    // Play must put the hand back before it reads the centre. Taking the hand's present place
    // instead would shift the figure a little further on each level load.
    item->Play();  // a level loaded while the figure was showing
    EXPECT_EQ(hand.LocalPosition(), engine::Vector3(30, -200, 0)) << "the new figure is centred where the first was";
    Step(200, kDt);
    item->Stop();
    // Stop has to lead back to the same centre after the second Play as it would have after the
    // first.
    EXPECT_EQ(hand.LocalPosition(), engine::Vector3(30, -200, 0));
}

}  // namespace

namespace {

// The shipped main scene: the figure-eight shows once the first level has loaded, moves, and
// the first tap hides it and starts the run; the tap tutorial shows during the finale.
class ShippedTutorialsTest : public GameFixture {};

TEST_F(ShippedTutorialsTest, TheMainSceneShowsItsTutorialsAtTheirMoments) {
    Launch();
    auto* controller = FindComponent<Morvel::UI::TutorialController>("Tutorials");
    ASSERT_TRUE(controller);
    // The cast gives null for any other kind of tutorial, so the assertion below also checks that
    // the first item of the list is the figure-eight.
    auto* dragToMove = dynamic_cast<Tutorial_DragToMove*>(controller->tutorialItems.at(0).Get());
    ASSERT_TRUE(dragToMove && dragToMove->hand);
    // Kept as pointers, since both objects are read again after they have been hidden.
    engine::SceneObject* start = &dragToMove->Owner();
    engine::SceneObject* tap = &controller->tutorialItems.at(1)->Owner();
    engine::SceneObject* hand = &dragToMove->hand->Owner();
    int runStarts = 0;
    Game().StartRun.Subscribe([&] { ++runStarts; });
    // Gives the first level time to load; the start tutorial appears with it.
    StepSeconds(1.0f, kDt);
    ASSERT_TRUE(start->ActiveInHierarchy());
    // Two readings 0.3 s apart must differ, which shows that the hand is animated and not merely
    // visible.
    const engine::Vector3 before = hand->GetTransform().LocalPosition();
    StepSeconds(0.3f, kDt);
    EXPECT_NE(hand->GetTransform().LocalPosition(), before) << "the hand traces its figure";
    engine::Input::System()->PressPointer({225, 300});
    engine::Input::System()->ReleasePointer({225, 300});
    Step(1, kDt);
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_EQ(runStarts, 1);
    FinaleController::Instance()->StartFinale(1.0f);
    // Checked without stepping a frame, so the tap tutorial has to appear within the StartFinale
    // call itself.
    EXPECT_TRUE(tap->ActiveInHierarchy());
    // No taps are made here: the tutorial has to go away by itself once the tap window has closed.
    StepSeconds(3.0f, kDt);
    EXPECT_FALSE(tap->ActiveSelf());
}

}  // namespace
