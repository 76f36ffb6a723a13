/*
 * Drives presses, moves and releases through the input system and checks which object is told
 * about them. The first fixture puts pointer probes on two overlapping images to test hit order,
 * raycast blocking, bubbling to a parent and dragging; the second counts clicks on one button
 * inside a canvas group. Input calls only queue up a state, and the checks follow a Step, which
 * lets the event system handle it. Positions are screen pixels, while element sizes are canvas
 * units.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Vector2;
using ui_test::PointerProbe;

class EventSystemTest : public ui_test::UiFixture {
protected:
    // Two overlapping 200 x 200 images at the 450 x 800 headless screen (canvas scale 0.625):
    // "back" centred at (225, 400), "front" (a later sibling) 100 canvas units to the right.
    void LoadOverlap(const std::string& frontExtra = "") {
        // At scale 0.625 an image is 125 pixels wide: "back" covers x 162.5..287.5 and "front"
        // 225..350. So x 260 lies in both, and 180 in "back" alone.
        LoadUi(Element("back", R"("sizeDelta": [200, 200])", R"({"type": "Image"})") +
               Element("front", R"("anchoredPosition": [100, 0], "sizeDelta": [200, 200])",
                       R"({"type": "Image"})" + frontExtra));
        back = Find("back")->AddComponent<PointerProbe>();
        front = Find("front")->AddComponent<PointerProbe>();
    }
    PointerProbe* back = nullptr;
    PointerProbe* front = nullptr;
    const Vector2 overlap{260, 400};
    const Vector2 backOnly{180, 400};
};

TEST_F(EventSystemTest, TheTopmostTargetGetsThePress) {
    LoadOverlap();
    Tap(overlap);
    EXPECT_EQ(front->downs.size(), 1u);
    EXPECT_EQ(front->ups.size(), 1u);
    EXPECT_TRUE(back->downs.empty());
    Tap(backOnly);
    EXPECT_EQ(back->downs.size(), 1u);
    // Outside every target: nothing is reached and nothing breaks.
    Tap({5, 5});
    EXPECT_EQ(back->downs.size() + front->downs.size(), 2u);
}

TEST_F(EventSystemTest, GroupsThatBlockNoRaycastsLetThePointerThrough) {
    // The extra text starts with a comma because it is appended right after the Image in the
    // components array.
    LoadOverlap(R"(, {"type": "CanvasGroup", "blocksRaycasts": false})");
    Tap(overlap);
    EXPECT_TRUE(front->downs.empty());
    EXPECT_EQ(back->downs.size(), 1u);
    // A graphic that is no raycast target is passed through just the same.
    Find("front")->GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(true);
    // Blocking was turned back on first, so the raycast target flag alone explains why the second
    // tap passes through.
    Find("front")->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Tap(overlap);
    EXPECT_EQ(back->downs.size(), 2u);
}

TEST_F(EventSystemTest, ThePressGoesToTheNearestHandlerUpTheParentChain) {
    LoadUi(Element("panel", R"("sizeDelta": [400, 400])", R"({"type": "Image"})") +
           Element("label", R"("sizeDelta": [100, 100])", R"({"type": "Image"})", "panel"));
    // The label is on top at this point but has no handler, so the press climbs to its parent. The
    // panel's own image also lies under the pointer, yet the count must be one.
    auto* panel = Find("panel")->AddComponent<PointerProbe>();
    Tap({225, 400});
    EXPECT_EQ(panel->downs.size(), 1u);
    EXPECT_EQ(panel->ups.size(), 1u);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndCarriesDeltasSinceTheLastDrag) {
    LoadOverlap();
    auto* input = engine::Input::System();
    input->PressPointer(backOnly);
    Step();
    input->MovePointer(backOnly + Vector2(6, 0));
    Step();
    EXPECT_TRUE(back->drags.empty()) << "still within the threshold";
    input->MovePointer(backOnly + Vector2(12, 4));
    Step();
    ASSERT_EQ(back->drags.size(), 1u);
    // The 6 pixels moved below the threshold are not lost: the first delta covers the whole way
    // from the press.
    EXPECT_EQ(back->drags[0].delta, Vector2(12, 4)) << "first drag: since the press";
    Step();
    EXPECT_EQ(back->drags.size(), 1u) << "no drag while the pointer stands still";
    input->MovePointer(backOnly + Vector2(15, -6));
    Step();
    ASSERT_EQ(back->drags.size(), 2u);
    // Measured from the last drag, not the press: (15, -6) - (12, 4) = (3, -10).
    EXPECT_EQ(back->drags[1].delta, Vector2(3, -10));
    EXPECT_EQ(back->drags[1].pressPosition, backOnly);
    // Released far away over the other image: the up still goes to the pressed object.
    input->ReleasePointer(overlap + Vector2(60, 0));
    Step();
    EXPECT_EQ(back->ups.size(), 1u);
    EXPECT_TRUE(front->ups.empty() && front->downs.empty());
}

class ButtonTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        // The group is 720 x 1280 units, the full screen at this scale, and has no graphic of its
        // own, so the button's image supplies the first vertices drawn.
        LoadUi(Element("group", R"("sizeDelta": [720, 1280])", R"({"type": "CanvasGroup"})") +
               Element("button", R"("sizeDelta": [300, 100])", R"({"type": "Image"}, {"type": "Button"})", "group"));
        button = FindComponent<engine::Button>("button");
        image = FindComponent<engine::Image>("button");
        // Subscribed before the listeners that tests add.
        button->OnClick().Subscribe([this] { ++clicks; });
    }
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    int clicks = 0;
    const Vector2 centre{225, 400};
};

TEST_F(ButtonTest, AClickIsAPressAndReleaseOnTheSameButton) {
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    auto* input = engine::Input::System();
    input->PressPointer(centre);
    Step();
    EXPECT_TRUE(button->IsPressed());
    // The pressed look is a tint on the image, and it must go back to white on release even when
    // that release is no click.
    EXPECT_EQ(image->Tint(), engine::Color(0.78f, 0.78f, 0.78f, 1.0f));
    input->ReleasePointer({5, 5});
    Step();
    EXPECT_EQ(clicks, 1) << "released off the button";
    EXPECT_EQ(image->Tint(), engine::Color::White());
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresTapsAndShowsItsDisabledLook) {
    const engine::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    button->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->Tint(), disabled);
    EXPECT_EQ(engine::EventSystem::Current()->BuildDrawList().vertices.at(0).color.a, 0.5f);

    // The button itself is enabled again, so the group is the sole cause of what follows.
    button->SetInteractable(true);
    FindComponent<engine::CanvasGroup>("group")->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0) << "a group above that is not interactable";
    EXPECT_EQ(image->Tint(), disabled);
    FindComponent<engine::CanvasGroup>("group")->SetInteractable(true);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), engine::Color::White());
}

TEST_F(ButtonTest, DestroyedButtonsAreHandledWithoutACrash) {
    // Destroyed while pressed: the release reaches nothing.
    auto* input = engine::Input::System();
    input->PressPointer(centre);
    Step();
    // Both component pointers belong to the destroyed object, so from here the test uses just the
    // click count and Find.
    engine::Destroy(Find("button"));
    Step();
    input->ReleasePointer(centre);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Find("button"), nullptr);
}

TEST_F(ButtonTest, AListenerMayDestroyItsOwnButton) {
    int later = 0;
    // The listener runs while its own event is being raised; the one added after it must still be
    // called, so destruction may not cut the round short.
    button->OnClick().Subscribe([this] { engine::Destroy(&button->Owner()); });
    button->OnClick().Subscribe([&] { ++later; });
    Tap(centre);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Find("button"), nullptr);
    // A second tap in the same place must find no button, or the listener above would use a
    // pointer to a destroyed one.
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
