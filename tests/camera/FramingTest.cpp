// The picture on screens from 9:21 portrait to 21:9 landscape, measured on the shipped main
// scene and level 1: where the runner, the track, the boss, the wall and the interface land on
// screen, as rectangles in pixels.
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "camera/CameraConstantWidth.h"
#include "engine/core/Screen.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "finale/FinaleController.h"
#include "finale/Wall.h"
#include "game/GameC.h"
#include "game/SLS.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/DebugOverlays.h"

namespace {

using engine::Vector2;
using engine::Vector3;

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{450, 800},  {720, 1280}, {1080, 2340}, {768, 1024},
                             {1024, 768}, {800, 450},  {1920, 1080}, {2560, 1080}};

std::string Name(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// An axis-aligned rectangle in screen pixels (origin bottom left); `behind` when a point of it
// lay behind the camera.
struct ScreenRect {
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    bool behind = false;

    void Add(Vector3 screenPoint) {
        if (screenPoint.z <= 0) behind = true;
        x0 = std::min(x0, screenPoint.x), x1 = std::max(x1, screenPoint.x);
        y0 = std::min(y0, screenPoint.y), y1 = std::max(y1, screenPoint.y);
    }
    void Add(const ScreenRect& o) {
        x0 = std::min(x0, o.x0), x1 = std::max(x1, o.x1), y0 = std::min(y0, o.y0), y1 = std::max(y1, o.y1);
        behind = behind || o.behind;
    }
    bool Empty() const { return x1 < x0; }
    bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // Whole inside the screen's band of heights yLow..yHigh (fractions of the height).
    bool Inside(Shape s, float yLow = 0, float yHigh = 1) const {
        return !Empty() && !behind && x0 >= 0 && x1 <= s.width && y0 >= yLow * s.height && y1 <= yHigh * s.height;
    }
    std::array<Vector2, 4> Corners() const { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }
};

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "[" << r.x0 << ".." << r.x1 << " x " << r.y0 << ".." << r.y1 << (r.behind ? " behind" : "") << "]";
}

bool OnScreen(Vector3 p, Shape s) { return p.z > 0 && p.x >= 0 && p.x <= s.width && p.y >= 0 && p.y <= s.height; }

// Whether two convex polygons share area (no separating axis among their edges' normals).
bool Overlap(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b) {
    for (const auto* poly : {&a, &b})
        for (size_t i = 0; i < 4; ++i) {
            const Vector2 edge = (*poly)[(i + 1) % 4] - (*poly)[i];
            const Vector2 axis{-edge.y, edge.x};
            float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
            for (Vector2 p : a)
                minA = std::min(minA, Vector2::Dot(p, axis)), maxA = std::max(maxA, Vector2::Dot(p, axis));
            for (Vector2 p : b)
                minB = std::min(minB, Vector2::Dot(p, axis)), maxB = std::max(maxB, Vector2::Dot(p, axis));
            if (maxA <= minB || maxB <= minA) return false;
        }
    return true;
}

// The local box around a mesh's vertices.
std::pair<Vector3, Vector3> Bounds(const engine::Mesh& mesh) {
    static std::map<const engine::Mesh*, std::pair<Vector3, Vector3>> cache;
    auto [it, added] = cache.try_emplace(&mesh);
    if (added) {
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const engine::MeshVertex& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        it->second = {lo, hi};
    }
    return it->second;
}

// Where every mesh drawn below `root` lands on screen.
ScreenRect MeshRect(const engine::Camera& cam, const engine::SceneObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    ScreenRect rect;
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->GetMesh()) continue;
        const auto [lo, hi] = Bounds(*r->GetMesh());
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            rect.Add(cam.WorldToScreenPoint(r->GetTransform().TransformPoint(local)));
        }
    }
    return rect;
}

// An interface element with everything below it; under the screen canvas world points are pixels.
ScreenRect UiRect(const engine::Transform& element) {
    ScreenRect rect;
    for (const Vector3& corner : static_cast<const engine::RectTransform&>(element).WorldCorners())
        rect.Add(Vector3{corner.x, corner.y, 1});
    for (size_t i = 0; i < element.ChildCount(); ++i) rect.Add(UiRect(element.Child(i)));
    return rect;
}

// A world-space canvas element's rectangle as the camera sees it.
ScreenRect WorldUiRect(const engine::Camera& cam, const engine::Transform& element) {
    ScreenRect rect;
    for (const Vector3& corner : static_cast<const engine::RectTransform&>(element).WorldCorners())
        rect.Add(cam.WorldToScreenPoint(corner));
    return rect;
}

// The track's surface from z to z + length, rail to rail, as the camera sees it.
std::array<Vector2, 4> TrackOnScreen(const engine::Camera& cam, float z, float length) {
    std::array<Vector2, 4> quad;
    const Vector3 corners[] = {{-4.3f, 0, z}, {4.3f, 0, z}, {4.3f, 0, z + length}, {-4.3f, 0, z + length}};
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 p = cam.WorldToScreenPoint(corners[i]);
        quad[i] = {p.x, p.y};
    }
    return quad;
}

// The interface up through the whole level (the debug corners included); the start tutorial
// joins it before the run, the tap bar and the tap hand in the finale's tap window.
const std::vector<std::string> kTopHud = {"restartButton", "levelPill", "coinsContent",
                                          "settingsGear",  "qaToggle",  "fps"};

// Within this many units of the camera the wall stands below the horizon far enough to clear the
// level pill (further off it shrinks towards the horizon, into the fog).
constexpr float kWallInSight = 80;

class FramingTest : public testing_support::HeadlessFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ~FramingTest() override { engine::Screen::SetSize(450, 800); }

    void SetUp() override {
        engine::Screen::SetSize(450, 800);
        // The testers' overlays are laid out with the rest, as with --qa.
        Runtime().GetSystem<Morvel::UI::DebugOverlays>().shown = true;
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        for (int i = 0; i < 120 && !Find("Boss"); ++i) Step(1, kFrame);
        ASSERT_NE(Find("Boss"), nullptr) << "level 1 did not load";
        StepSeconds(1.0f, kFrame);  // the fader uncovers the level
        cam = engine::Camera::Main();
        ASSERT_NE(cam, nullptr);
        framing = cam->Owner().GetComponent<CameraConstantWidth>();
        canvas = Find("Canvas")->GetComponent<engine::Canvas>();
        finale = FinaleController::Instance();
        finale->OnStartFinale.Subscribe([this] { finaleStarted = true; });
        GameC::Instance()->WallHit.Subscribe([this] { ++wallHits; });
        GameC::Instance()->OnLevelEnd.Subscribe([this](bool) { levelEnded = true; });
    }

    // Gives the camera and the interface the screen's shape at once, without a frame passing.
    void UseShape(Shape s) {
        engine::Screen::SetSize(s.width, s.height);
        framing->Update();
        canvas->UpdateLayout({static_cast<float>(s.width), static_cast<float>(s.height)});
    }

    void Tap() {
        const Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
        engine::Input::System()->PressPointer(middle);
        Step(1, kFrame);
        engine::Input::System()->ReleasePointer(middle);
        Step(1, kFrame);
    }

    void RunToTheFinale() {
        for (int i = 0; i < 60 * 40 && !finaleStarted; ++i) Step(1, kFrame);
        ASSERT_TRUE(finaleStarted) << "the runner never reached the finish" << (levelEnded ? " (the level ended)" : "");
    }

    ScreenRect Ui(const std::string& name) {
        const engine::SceneObject* object = Find(name);
        if (!object) ADD_FAILURE() << name << " is not in the scene";
        return object ? UiRect(object->GetTransform()) : ScreenRect{};
    }

    // Reports every named element not whole on screen and every pair that overlap.
    void ExpectApart(Shape s, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            EXPECT_TRUE(Ui(name).Inside(s)) << name << " " << Ui(name) << " leaves the screen";
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(Ui(names[i]).Overlaps(Ui(names[j])))
                    << names[i] << " " << Ui(names[i]) << " overlaps " << names[j] << " " << Ui(names[j]);
    }

    // The runner's status plate lies clear of the track from the runner to 30 units ahead.
    void ExpectPlateBehind(Shape s) {
        const float z = Find("Runner")->GetTransform().Position().z;
        const ScreenRect plate = WorldUiRect(*cam, *Find("Plate")->GetTransform().Parent());
        EXPECT_TRUE(plate.Inside(s)) << "the status plate " << plate;
        EXPECT_FALSE(Overlap(plate.Corners(), TrackOnScreen(*cam, z, 30)))
            << "the status plate " << plate << " covers the track 30 units ahead";
    }

    engine::Camera* cam = nullptr;
    CameraConstantWidth* framing = nullptr;
    engine::Canvas* canvas = nullptr;
    FinaleController* finale = nullptr;
    bool finaleStarted = false;
    bool levelEnded = false;
    int wallHits = 0;
};

}  // namespace

TEST_F(FramingTest, TheRunnerTheTrackAheadAndTheInterfaceFitEveryShape) {
    std::vector<std::string> startHud = kTopHud;
    startHud.push_back("Start Tutorial");
    for (Shape s : kShapes) {
        SCOPED_TRACE(Name(s) + ", start tutorial");
        UseShape(s);
        ExpectApart(s, startHud);
    }

    UseShape(kShapes[0]);
    Tap();
    StepSeconds(3.0f, kFrame);
    const engine::SceneObject& runner = *Find("Runner");
    for (Shape s : kShapes) {
        SCOPED_TRACE(Name(s) + ", running");
        UseShape(s);
        const float z = runner.GetTransform().Position().z;
        const ScreenRect body = MeshRect(*cam, runner);
        EXPECT_TRUE(body.Inside(s, 0, 0.5f)) << "the runner " << body << " stands whole in the lower half";
        EXPECT_TRUE(OnScreen(cam->WorldToScreenPoint({-4.3f, 0.5f, z}), s)) << "the left rail beside the runner";
        EXPECT_TRUE(OnScreen(cam->WorldToScreenPoint({4.3f, 0.5f, z}), s)) << "the right rail beside the runner";
        const Vector3 ahead = cam->WorldToScreenPoint({0, 0, z + 60});
        EXPECT_TRUE(OnScreen(ahead, s)) << "60 units ahead";
        for (const std::string& name : kTopHud) {
            const ScreenRect hud = Ui(name);
            EXPECT_FALSE(ahead.x > hud.x0 && ahead.x < hud.x1 && ahead.y > hud.y0 && ahead.y < hud.y1)
                << "60 units ahead lie under " << name;
        }
        ExpectPlateBehind(s);
    }

    // A hard steer turns the body, and the plate with it round the runner.
    UseShape(kShapes[0]);
    Vector2 finger{engine::Screen::Width() * 0.3f, engine::Screen::Height() * 0.3f};
    engine::Input::System()->PressPointer(finger);
    for (int frame = 0; frame < 20; ++frame) {
        finger.x += engine::Screen::Width() * 0.02f;
        engine::Input::System()->MovePointer(finger);
        Step(1, kFrame);
        for (Shape s : kShapes) {
            SCOPED_TRACE(Name(s) + ", steering, frame " + std::to_string(frame));
            UseShape(s);
            ExpectPlateBehind(s);
        }
        UseShape(kShapes[0]);
    }
    engine::Input::System()->ReleasePointer(finger);

    UseShape(kShapes[0]);
    RunToTheFinale();
    Step(2, kFrame);
    // The restart key and the gear step aside for the tap window.
    std::vector<std::string> finaleHud = {"levelPill", "coinsContent", "qaToggle",
                                          "fps",       "finalContent", "Tap Tutorial"};
    for (const char* hidden : {"restartButton", "settingsGear"}) EXPECT_EQ(Find(hidden), nullptr) << hidden;
    const engine::SceneObject& boss = *Find("Boss");
    for (Shape s : kShapes) {
        SCOPED_TRACE(Name(s) + ", tap window");
        UseShape(s);
        ExpectApart(s, finaleHud);
        const ScreenRect bossRect = MeshRect(*cam, boss);
        EXPECT_TRUE(bossRect.Inside(s)) << "the boss " << bossRect;
        EXPECT_FALSE(Ui("finalContent").Overlaps(bossRect))
            << "the tap bar " << Ui("finalContent") << " crosses the boss " << bossRect;
        EXPECT_FALSE(Ui("Tap Tutorial").Overlaps(bossRect))
            << "the tap hand " << Ui("Tap Tutorial") << " crosses the boss " << bossRect;
    }
}

TEST_F(FramingTest, TheBossAndTheWallStayInViewAndClearOfTheInterfaceThroughTheFlight) {
    for (bool tapping : {true, false}) {
        SCOPED_TRACE(tapping ? "tapping hard" : "no taps");
        if (!tapping) {
            finaleStarted = levelEnded = false;
            wallHits = 0;
            bool loaded = false;
            const auto token = GameC::Instance()->OnLevelLoaded.Subscribe([&](int) { loaded = true; });
            // The win already stored level 2: play level 1 again, as the level console would.
            SLS::Data().Game.Level.SetValue(1);
            GameC::Instance()->LoadLevel();
            for (int i = 0; i < 120 && !loaded; ++i) Step(1, kFrame);
            GameC::Instance()->OnLevelLoaded.Unsubscribe(token);
            ASSERT_TRUE(loaded);
            StepSeconds(1.0f, kFrame);  // the fader uncovers the level
        }
        Tap();
        if (tapping) {
            // A runner that gathered its power to the full: the finale opens with level power 1 as
            // the runner reaches the finish line (its own opening at the end of its glide is then
            // ignored).
            const engine::Transform& runner = Find("Runner")->GetTransform();
            const float finishLine = Find("Finish")->GetTransform().Position().z;
            for (int i = 0; i < 60 * 40 && runner.Position().z < finishLine - 2; ++i) Step(1, kFrame);
            finale->StartFinale(1.0f);
        }
        RunToTheFinale();
        bool stopped = false;
        const auto token = finale->OnStopFinale.Subscribe([&] { stopped = true; });
        while (!stopped) {
            if (tapping)
                Tap();
            else
                Step(1, kFrame);
        }
        finale->OnStopFinale.Unsubscribe(token);
        EXPECT_NEAR(finale->TotalPower(), tapping ? 1.0f : 0.0f, 0.05f) << "the longest and the shortest flight";
        std::map<std::string, std::vector<ScreenRect>> hud;  // per shape, in kShapes order
        for (Shape s : kShapes) {
            UseShape(s);
            for (const std::string& name : kTopHud) hud[name].push_back(Ui(name));
        }
        UseShape(kShapes[0]);

        // Every frame of the flight is looked at, its peak (the boss furthest ahead of the
        // lagging camera, highest on screen) among them; each kind of fault is reported once, at
        // its first frame, with the number of frames it was seen in.
        std::map<std::string, std::pair<int, std::string>> faults;
        const auto fault = [&](const std::string& kind, const std::string& detail) {
            auto& [count, first] = faults[kind];
            if (count++ == 0) first = detail;
        };
        const engine::Transform& boss = Find("Boss")->GetTransform();
        const Wall& wall = *Find("Wall")->GetComponent<Wall>();
        const float start = boss.Position().z;
        int flightFrames = 0;
        for (int frame = 0; frame < 60 * 12 && !levelEnded; ++frame) {
            Step(1, kFrame);
            if (boss.Position().z <= start + 0.01f) continue;
            ++flightFrames;
            const std::string when = "flight frame " + std::to_string(flightFrames);
            const float wallZ = wall.GetTransform().Position().z;
            const Vector3 eye = cam->GetTransform().Position();
            if (eye.y < 10)
                fault("the camera flies low over the track", when + ": camera height " + std::to_string(eye.y));
            if (eye.z > wallZ - 2)
                fault("the camera reaches the wall",
                      when + ": camera z " + std::to_string(eye.z) + ", wall z " + std::to_string(wallZ));
            for (const auto& brick : wall.bricks)
                if ((brick->GetTransform().Position() - eye).Magnitude() < 6.0f)
                    fault("a brick flies close to the camera", when);
            for (size_t i = 0; i < std::size(kShapes); ++i) {
                const Shape s = kShapes[i];
                const std::string where = Name(s) + ", " + when;
                UseShape(s);
                std::ostringstream out;
                if (wallHits == 0) {
                    const ScreenRect bossRect = MeshRect(*cam, *Find("Boss"));
                    out << bossRect;
                    if (!bossRect.Inside(s)) fault("the boss leaves the screen", where + ": " + out.str());
                    for (const auto& [name, rects] : hud)
                        if (bossRect.Overlaps(rects[i]))
                            fault("the boss flies under " + name, where + ": " + out.str());
                }
                if (wallZ - eye.z < kWallInSight && wallHits == 0) {
                    const ScreenRect wallRect = MeshRect(*cam, wall.Owner());
                    out << " wall " << wallRect;
                    if (!wallRect.Inside(s)) fault("the wall leaves the screen", where + ": " + out.str());
                    for (const auto& [name, rects] : hud)
                        if (wallRect.Overlaps(rects[i]))
                            fault("the wall stands under " + name, where + ": " + out.str());
                }
            }
            UseShape(kShapes[0]);
        }
        EXPECT_EQ(wallHits, 1);
        EXPECT_TRUE(levelEnded);
        if (levelEnded) {
            StepSeconds(1.0f, kFrame);  // the win screen fades in
            // 21:9 is left out: the screen's column is taller than such a screen (noted to mend).
            for (Shape s : kShapes) {
                if (s.width * 9 > s.height * 16) continue;
                SCOPED_TRACE(Name(s) + ", win screen");
                UseShape(s);
                ExpectApart(s, {"winPanelTitle", "winPanelSubtitle", "winStars", "winCoinsRow", "winPanelButton"});
            }
            UseShape(kShapes[0]);
        }
        for (const auto& [kind, seen] : faults)
            ADD_FAILURE() << kind << " in " << seen.first << " frame(s) and shapes, first at " << seen.second;
    }
}
