// Renders the game's interface in a real window (under Xvfb with Mesa's software renderer) at
// three screen shapes, in four states set up by scene variants of the main scene (the HUD in a
// level, the finale's tap bar, the win screen, the settings panel open), and checks that each
// element is drawn inside the rectangle its anchors give it.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Sprite.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Screenshot.h"

namespace {

using Json = nlohmann::ordered_json;

struct Pixel {
    int r, g, b;
};
using Colour = std::function<bool(Pixel)>;
const Colour kWhite = [](Pixel p) { return p.r > 225 && p.g > 225 && p.b > 225; };
const Colour kOrange = [](Pixel p) { return p.r > 200 && p.g > 50 && p.g < 150 && p.b < 90; };
const Colour kGold = [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 110; };
const Colour kBlue = [](Pixel p) { return p.b > 200 && p.r < 110 && p.g > 120; };

using testing_support::HasDisplay;

// A rectangle in screen pixels, y from the top.
struct Box {
    float left, top, right, bottom;
    Box Grown(float f) const {
        const float dx = (right - left) * f, dy = (bottom - top) * f;
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
};

// The main scene and variants of it, and where the canvas puts each element on a screen.
class Layout {
public:
    explicit Layout(Json scene) : scene_(std::move(scene)) {
        for (Json& o : scene_["objects"])
            if (o.contains("id")) byId_[o["id"].get<std::string>()] = &o;
    }
    Json& Object(const std::string& id) { return *byId_.at(id); }
    Json& Component(const std::string& id, const std::string& type) {
        for (Json& c : Object(id)["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error(id + " has no " + type);
    }
    const Json& Scene() const { return scene_; }

    // The element's rectangle on a w x h screen: the canvas matches the 720 x 1280 reference
    // by the weight in the scene, and every rect transform is laid out from its parent's.
    Box On(const std::string& id, int w, int h) {
        const Json& canvas = Component("canvas", "Canvas");
        const float match = canvas.value("matchWidthOrHeight", 0.0f);
        const float scale = std::exp((1 - match) * std::log(w / 720.0f) + match * std::log(h / 1280.0f));
        const auto r = RectOf(id, w / scale, h / scale);
        return {r[0] * scale, h - r[3] * scale, r[2] * scale, h - r[1] * scale};
    }

private:
    // x0, y0, x1, y1 in canvas units from the bottom left.
    std::array<float, 4> RectOf(const std::string& id, float cw, float ch) {
        const Json& o = Object(id);
        if (id == "canvas") return {0, 0, cw, ch};
        const auto p = RectOf(o["parent"].get<std::string>(), cw, ch);
        const Json& t = o["transform"];
        auto v2 = [&](const char* key, float dx, float dy) {
            return t.contains(key) ? std::array<float, 2>{t[key][0].get<float>(), t[key][1].get<float>()}
                                   : std::array<float, 2>{dx, dy};
        };
        const auto amin = v2("anchorMin", 0.5f, 0.5f), amax = v2("anchorMax", 0.5f, 0.5f),
                   pivot = v2("pivot", 0.5f, 0.5f), pos = v2("anchoredPosition", 0, 0),
                   delta = v2("sizeDelta", 100, 100);
        std::array<float, 4> r{};
        for (int a = 0; a < 2; ++a) {
            const float lo = p[a] + (p[a + 2] - p[a]) * amin[a], hi = p[a] + (p[a + 2] - p[a]) * amax[a];
            const float size = hi - lo + delta[a];
            const float pivotAt = lo + (hi - lo) * pivot[a] + pos[a];
            r[a] = pivotAt - size * pivot[a];
            r[a + 2] = r[a] + size;
        }
        return r;
    }

    Json scene_;
    std::map<std::string, Json*> byId_;
};

class Shot {
public:
    explicit Shot(std::shared_ptr<engine::Sprite> image) : image_(std::move(image)) {}
    int Width() const { return image_->Width(); }
    int Height() const { return image_->Height(); }
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)) * 4;
        const auto& p = image_->Pixels();
        return {p[i], p[i + 1], p[i + 2]};
    }
    // Share of the box's pixels that have the colour.
    float Share(Box b, const Colour& colour) const {
        int hits = 0, all = 0;
        ForEach(b, [&](Pixel p) { ++all, hits += colour(p); });
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    int Count(Box b, const Colour& colour) const {
        int hits = 0;
        ForEach(b, [&](Pixel p) { hits += colour(p); });
        return hits;
    }

private:
    void ForEach(Box b, const std::function<void(Pixel)>& fn) const {
        for (int y = std::max(0, static_cast<int>(b.top)); y < std::min(Height(), static_cast<int>(b.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(b.left)); x < std::min(Width(), static_cast<int>(b.right)); ++x)
                fn(At(x, y));
    }
    std::shared_ptr<engine::Sprite> image_;
};

class InterfaceScreenshotTest : public ::testing::Test {
protected:
    InterfaceScreenshotTest() {
        const std::filesystem::path real = ELEMENT_RUN_CONTENT_DIR;
        std::filesystem::create_directories(dir.Path() / "content/scenes");
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "scenes")
                std::filesystem::create_symlink(entry.path(), dir.Path() / "content" / entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(real / "scenes"))
            std::filesystem::create_symlink(entry.path(), dir.Path() / "content/scenes" / entry.path().filename());
        std::ifstream in(real / "scenes/main.json");
        main = Json::parse(in);
    }
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    }

    // Writes the variant as content/scenes/shot_<name>.json and renders it after the level has
    // faded in.
    Shot Take(const std::string& name, Layout& variant, int w, int h) {
        const std::string scene = "shot_" + name;
        dir.Write("content/scenes/" + scene + ".json", variant.Scene().dump());
        const std::string file = (dir.Path() / (scene + "-" + std::to_string(w) + ".png")).string();
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " + std::string(ELEMENT_RUN_BINARY) + " --content " +
            (dir.Path() / "content").string() + " --scene " + scene + " --frames 48 --window " + std::to_string(w) +
            "x" + std::to_string(h) + " --data-dir " + (dir.Path() / ("data-" + name)).string() + " --screenshot " +
            file + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Shot(engine::Sprite::Load(file, file));
    }

    struct Element {
        const char* id;
        Colour colour;
        float minShare;  // of the element's rectangle
        bool alone;      // nothing of its colour just around it
    };
    // Each element shows its colour inside its rectangle, and (when alone) almost none of it in
    // the ring around the rectangle.
    void Expect(const Shot& shot, Layout& layout, int w, int h, std::initializer_list<Element> elements) {
        for (const Element& e : elements) {
            SCOPED_TRACE(e.id);
            const Box box = layout.On(e.id, w, h);
            EXPECT_GE(shot.Share(box, e.colour), e.minShare);
            if (e.alone) {
                const int inside = shot.Count(box, e.colour), around = shot.Count(box.Grown(0.25f), e.colour) - inside;
                EXPECT_LE(around, inside / 10) << "drawn outside its rectangle";
            }
        }
    }

    testing_support::TempDir dir;
    Json main;
};

const std::pair<int, int> kScreens[] = {{450, 800}, {1080, 2340}, {768, 1024}};

TEST_F(InterfaceScreenshotTest, TheHudSitsInItsCornersAtEveryScreenShape) {
    for (auto [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Layout hud(main);
        const Shot shot = Take("hud", hud, w, h);
        ASSERT_EQ(shot.Width(), w);
        Expect(shot, hud, w, h,
               {{"restartButton", kOrange, 0.5f, true},
                {"levelLabel", kWhite, 0.05f, true},
                {"coinIcon", kGold, 0.4f, true},
                {"coinsLabel", kWhite, 0.01f, false},
                {"settingsGear", kWhite, 0.3f, true}});
        // The bar's place lies over the track, where a pickup may show through: neither its white
        // frame nor its orange fill is drawn there.
        EXPECT_LT(shot.Share(hud.On("tapBar", w, h), kWhite), 0.05f) << "no tap bar outside the finale";
        EXPECT_LT(shot.Share(hud.On("tapBar", w, h), kOrange), 0.05f) << "no tap bar outside the finale";
    }
}

TEST_F(InterfaceScreenshotTest, TheTapBarFillsFromTheLeftInTheMiddleOfTheScreen) {
    for (auto [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The bar shows from the start: the panel shows and hides an empty object of its own
        // instead, as the level's load hides the panel.
        Json scene = main;
        scene["objects"].push_back(
            {{"id", "spareContent"}, {"parent", "finalPanel"}, {"transform", {{"type", "RectTransform"}}}});
        Layout finale(scene);
        finale.Component("finalPanel", "FinalUI")["content"] = "spareContent";
        finale.Object("finalContent")["active"] = true;
        finale.Component("tapProgress", "Image")["fillAmount"] = 0.6;
        const Shot shot = Take("finale", finale, w, h);
        const Box bar = finale.On("tapProgress", w, h);
        const float x60 = bar.left + (bar.right - bar.left) * 0.6f;
        EXPECT_GE(shot.Share({bar.left + 8, bar.top, x60 - 4, bar.bottom}, kOrange), 0.7f) << "filled part";
        EXPECT_EQ(shot.Count({x60 + 4, bar.top, bar.right, bar.bottom}, kOrange), 0) << "empty part";
        Expect(shot, finale, w, h, {{"tapTitle", kGold, 0.05f, true}, {"tapBar", kWhite, 0.05f, false}});
    }
}

TEST_F(InterfaceScreenshotTest, TheWinScreenShowsItsTitleStarsAndButton) {
    for (auto [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Layout win(main);
        // The screen's content lifted out of its transparent panel, as shown at the end of its fade-in.
        win.Object("winPanelContent")["active"] = true;
        win.Object("winPanelContent")["parent"] = "canvas";
        win.Component("winPanel", "WinUI")["hideOnInit"] = false;
        win.Component("winPanelButton", "Button")["interactable"] = true;
        const Shot shot = Take("win", win, w, h);
        Expect(shot, win, w, h,
               {{"winPanelTitle", kGold, 0.1f, true},
                {"winStar2", kGold, 0.3f, true},
                {"winPanelButton", kBlue, 0.6f, true},
                {"winPanelButtonLabel", kWhite, 0.05f, false}});
    }
}

TEST_F(InterfaceScreenshotTest, TheOpenSettingsPanelHangsUnderTheGear) {
    for (auto [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Layout settings(main);
        // The panel as its opening fade leaves it: the toggles active, all five graphics opaque.
        settings.Object("vibrationButton")["active"] = true;
        for (const char* id : {"settingsUnderlay", "vibrationButton", "soundButton", "vibrationIcon", "soundIcon"}) {
            Json& image = settings.Component(id, "Image");
            image["color"] = image["color"].get<std::string>().substr(0, 7) + "FF";
        }
        const Shot shot = Take("settings", settings, w, h);
        Expect(shot, settings, w, h,
               {{"soundButton", kBlue, 0.5f, false},
                {"vibrationButton", kBlue, 0.5f, false},
                {"soundIcon", kWhite, 0.1f, false},
                {"vibrationIcon", kWhite, 0.05f, false},
                {"settingsGear", kWhite, 0.3f, true}});
    }
}

}  // namespace
