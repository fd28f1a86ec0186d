/*
 * Plays taps, swipes, keys and single finger events to the widgets and checks what they report,
 * where they lie and what is drawn. Most button tests go through AddButton, whose handlers append
 * a letter for each signal to one shared string, and Heard reads that string and empties it. The
 * scrolling tests extend the same fixture with a list of twenty such buttons. The last tests check
 * what the widgets do to the game's input: its axes, its keys and the captured mouse.
 */
#include "CanvasTest.h"
#include "engine/input/PointerCapture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/NeedsPointer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ShownFor.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Stack.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchStick.h"

namespace drennholt {

namespace {

using testing::ElementsAre;

class ControlTest : public CanvasTest {
protected:
    /// It writes "d", "u" and "c" to `heard` for down, up and click.
    Button& AddButton(SceneObject& parent, const Placement& placement) {
        Button& button = Add<Button>(parent, placement);
        button.pointerDown.Connect(this, [this] { heard += 'd'; });
        button.pointerUp.Connect(this, [this] { heard += 'u'; });
        button.clicked.Connect(this, [this] { heard += 'c'; });
        return button;
    }

    // Empties the record as it reads it, so each expectation sees only what came since the one
    // before.
    std::string Heard() { return std::exchange(heard, {}); }
    void Finger(PointerId id, PointerPhase phase, Vec2 point) {
        Play(*device, PointerEvent{id, phase, point});
    }

    std::string heard;
};

TEST_F(ControlTest, AButtonClicksOnlyWhenThePointerComesUpOnIt) {
    const Button& button = AddButton(canvas, Box(0, 0, 100, 100));
    Tap(*device, button);
    Click(*device, button);
    EXPECT_EQ(Heard(), "ducduc");

    // The first swipe leaves the button before it ends, which gives an up without a click. The
    // second starts outside and gives nothing, although it ends on the button.
    Swipe(*device, {50, 50}, {150, 50});
    Swipe(*device, {150, 50}, {50, 50});
    EXPECT_EQ(Heard(), "du");

    Finger(1, PointerPhase::Down, {50, 50});
    Tap(*device, button);
    EXPECT_EQ(Heard(), "d") << "a second finger does nothing";
    Finger(1, PointerPhase::Up, {50, 50});
    EXPECT_EQ(Heard(), "uc");
}

TEST_F(ControlTest, APressEndsWithoutAClickWhenItIsInterrupted) {
    const std::function<void(Button&)> interruptions[] = {
        [](Button& button) { button.Object().SetActive(false); },
        [](Button& button) { button.Object().Destroy(); },
        [](Button& button) { button.interactable = false; },
        [](Button&) { Device::Current().SetFocused(false); },
    };
    // Each case needs a button of its own, since the one before is left inactive, destroyed or
    // disabled. Losing the focus comes last because nothing here gives it back.
    for (const auto& interrupt : interruptions) {
        Button& button = AddButton(canvas, {});
        Finger(0, PointerPhase::Down, {50, 50});
        interrupt(button);
        device->RunFrames();
        EXPECT_EQ(Heard(), "du");
        // The press has already ended, so the real release must not be heard as a second up.
        Finger(0, PointerPhase::Up, {50, 50});
        EXPECT_EQ(Heard(), "");
    }
}

TEST_F(ControlTest, PanelsAndGroupsDecideWhatAPointerReaches) {
    const Button& button = AddButton(canvas, {});
    SceneObject& popup = World().Create("Popup");
    // Sorted above the button's canvas, which keeps the default order, so the popup is the first
    // thing a pointer meets.
    popup.Add<ScreenCanvas>(1);
    Image& cover = popup.Add<Image>();
    Tap(*device, button);
    EXPECT_EQ(Heard(), "duc") << "a mere picture is not in the way";

    cover.catchesPointers = true;
    Tap(*device, button);
    EXPECT_EQ(Heard(), "");

    // The group overrules the image inside it, which still has `catchesPointers` set, and the tap
    // falls through to the button.
    popup.Add<CanvasGroup>().catchesPointers = false;
    Tap(*device, button);
    EXPECT_EQ(Heard(), "duc");

    canvas.Add<CanvasGroup>().interactable = false;
    Tap(*device, button);
    EXPECT_EQ(Heard(), "");
}

TEST_F(ControlTest, AClickMayDestroyItsScreenOrThrow) {
    Button& button = AddButton(canvas, {});
    // Runs after the handler of AddButton and destroys the very button that is sending the signal.
    // The exception has to end up among the device's errors instead of leaving Tap.
    button.clicked.Connect(this, [this] {
        canvas.Destroy();
        throw std::runtime_error("Out of order");
    });
    Tap(*device, button);
    EXPECT_TRUE(device->TakeError("Out of order"));
}

TEST_F(ControlTest, HoverAndPressTintTheControl) {
    Button& button = Add<Button>(canvas, Box(0, 0, 100, 100));
    button.looks = {.hovered = {1, 0, 0, 1}, .pressed = {0, 1, 0, 1}};
    Add<Image>(button.Object(), {});
    // The colour is read from a second drawing 0.2 seconds after the first, which leaves a gradual
    // tint time to arrive.
    const auto lookAfter = [this](InputEvent event) {
        Play(*device, std::move(event));
        Draw();
        device->Run(0.2);
        return Draw().Vertices().front().color;
    };
    EXPECT_EQ(lookAfter(MouseEvent{{200, 50}}), kWhite);
    EXPECT_EQ(lookAfter(MouseEvent{{50, 50}}), button.looks.hovered);
    // A key event carries no position, so the press lands where the mouse was last, at (50, 50).
    EXPECT_EQ(lookAfter(KeyEvent{Key::MouseLeft}), button.looks.pressed);
}

TEST_F(ControlTest, TogglesAndSlidersTellOfChanges) {
    std::vector<float> values;
    Toggle& toggle = Add<Toggle>(canvas, Box(0, 100, 50, 50));
    toggle.valueChanged.Connect(this, [&](bool on) { values.push_back(on); });
    Slider& slider = Add<Slider>(canvas, Box(100, 0, 200, 50));
    slider.valueChanged.Connect(this, [&](float value) { values.push_back(value); });
    slider.fill = AddRect(slider.Object(), "Fill").Get<AnchoredRect>();
    slider.SetRange(2, 12);

    Tap(*device, toggle);
    // The tap has already switched it on, so this changes nothing and adds no value.
    toggle.SetOn(true);
    Tap(*device, toggle);
    // A tap lands in the middle, x = 200 of 100 to 300, and half of the range from 2 to 12 is 7.
    Tap(*device, slider);
    EXPECT_EQ(BoundsOf(slider.fill->Object()).max.x, 200);
    // Starts where the value is 7 already and runs far past the right end. All points beyond x =
    // 300 give 12, which is told only once.
    Swipe(*device, {200, 25}, {900, 400}, 3);
    EXPECT_THAT(values, ElementsAre(1, 0, 7, 12));
}

TEST_F(ControlTest, ADropdownOpensWhereThereIsRoomAndClosesOnAnyClick) {
    const Button& behind = AddButton(canvas, {});
    Dropdown& dropdown = Add<Dropdown>(canvas, Box(0, 600, 200, 50));
    dropdown.caption = Add<Label>(dropdown.Object(), {});
    std::vector<Button*> rows;
    // The dropdown leaves the look of its list to this callback and gets back one button for each
    // option, in the same order.
    dropdown.makeList = [&](SceneObject& list, const Dropdown& owner, float rowHeight) {
        list.Add<Column>();
        rows.resize(owner.Options().size());
        std::ranges::generate(rows, [&] { return &Add<Button>(list, Placement::Sized(0, rowHeight)); });
        return rows;
    };
    dropdown.SetOptions({"Low", "Middling", "High"});
    dropdown.valueChanged.Connect(this, [this](int index) { heard += std::to_string(index); });

    Tap(*device, dropdown);
    // Three rows of 50 need 150 units, but only 70 are left below the box, which ends at 650 of
    // 720. The list therefore opens upwards from 600, with its last row at 550 to 600.
    EXPECT_EQ(BoundsOf(rows[2]->Object()), (Rect{{0, 550}, {200, 600}}));
    Tap(*device, *rows[2]);
    EXPECT_EQ(dropdown.caption->Text(), "High");

    Tap(*device, dropdown);
    // The click that closes the list goes no further: the button behind would have added "duc" to
    // the "2" of the chosen row.
    Tap(*device, behind);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(Heard(), "2");
}

class ScrollListTest : public ControlTest {
protected:
    // Twenty rows of 100 make 2000 units in a view of 300, so the offset can go up to 1700. The
    // images give the buttons something to draw.
    ScrollListTest() {
        for (int row = 0; row < 20; ++row)
            AddButton(rows, Placement::Sized(0, 100)).Object().Add<Image>();
    }

    // Must be declared before `rows`, which is created inside it. Both exist by the time the
    // constructor's body fills them.
    ScrollList& list = Add<ScrollList>(canvas, Box(0, 0, 200, 300));
    SceneObject& rows = Add<Column>(list.Object(), {}).Object();
};

TEST_F(ScrollListTest, ASwipeOnAButtonScrollsAndCoastsInsteadOfClicking) {
    Swipe(*device, {50, 250}, {50, 245});
    EXPECT_EQ(Heard(), "duc") << "a wobble is still a tap";

    // Once the list takes over the swipe, the button gets its up but no click.
    Swipe(*device, {50, 250}, {50, 50});
    EXPECT_EQ(Heard(), "du");
    EXPECT_NEAR(list.Offset(), 200, 25);
    // The list goes on moving after the finger has left. It must come to a complete stop, as the
    // offsets are compared exactly a second later.
    device->Run(3);
    const float rest = list.Offset();
    EXPECT_GT(rest, 400);
    device->Run(1);
    EXPECT_EQ(list.Offset(), rest);
}

TEST_F(ScrollListTest, TheWheelAndTheBarStopAtTheEnds) {
    Play(*device, MouseEvent{{50, 50}});
    Play(*device, WheelEvent{-100});
    EXPECT_EQ(BoundsOf(*rows.Children().back()).max.y, 300);
    // At x = 195 the pointer is on the bar at the right edge. Dragging the bar up goes back to the
    // top, whereas a swipe up on the rows goes down the list.
    Swipe(*device, {195, 290}, {195, 0});
    EXPECT_EQ(list.Offset(), 0);

    list.ScrollTo(1000);
    // Counts on Destroy taking a row out of the children at once, or the loop would not end. The
    // two rows left are shorter than the view, so the offset of 1000 must fall back to 0.
    while (rows.Children().size() > 2)
        rows.Children().back()->Destroy();
    EXPECT_EQ(BoundsOf(*rows.Children().front()), (Rect{{0, 0}, {200, 100}}));
}

TEST_F(ScrollListTest, WhatIsOutOfViewIsNeitherDrawnNorClicked) {
    list.ScrollTo(50);
    // The fourth row now covers 250 to 350, so y = 320 is on the row but below the view, which
    // ends at 300.
    Tap(*device, Vec2(50, 320));
    EXPECT_EQ(Heard(), "");
    const DrawList drawn = Draw();
    // The row that is partly in view is drawn whole, down to 350, and the clip rectangle cuts it
    // at 300. The rows after it are left out altogether.
    EXPECT_EQ(Extent(drawn).max.y, 350);
    EXPECT_EQ(drawn.Batches().back().clip, (Rect{{0, 0}, {200, 300}}));
}

TEST_F(ControlTest, ThreeFingersWalkLookAndJumpAtOnce) {
    canvas.Add<ShownFor>(InputScheme::Touch);
    Add<LookArea>(canvas, {}).lookPerUnit = 1;
    const TouchStick& stick = Add<TouchStick>(canvas, Box(0, 0, 400, 720));
    Add<KeyButton>(canvas, Box(1100, 600, 100, 100), Key::Space);
    EXPECT_FALSE(ScreenBounds(stick.Object()));
    // Twice the size of 1280 x 720, so a unit is two pixels from here on, while the fingers are
    // still given in pixels.
    Resize(2560, 1440);
    const Input& input = Controls();

    // The touch that brings the hidden controls up already holds the stick, for the later moves of
    // this finger steer it.
    Finger(1, PointerPhase::Down, {300, 1000});
    Finger(2, PointerPhase::Down, {1500, 500});
    Finger(1, PointerPhase::Move, {305, 1000});
    EXPECT_EQ(input.Axis("Horizontal"), 0) << "in the dead zone";
    Finger(1, PointerPhase::Move, {300, 500});
    Finger(3, PointerPhase::Down, {2300, 1300});
    EXPECT_TRUE(input.WasPressed(Key::Space));
    // 6 pixels right and 4 up are 3 and 2 units. Screen y runs down, but looking up is positive.
    Finger(2, PointerPhase::Move, {1506, 496});
    EXPECT_NEAR(input.Axis("Mouse X"), 3, 0.001);
    EXPECT_NEAR(input.Axis("Mouse Y"), 2, 0.001);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1);
    EXPECT_TRUE(input.IsDown(Key::Space));

    // The fingers are still down, so the stick and the key button have to let go of the input as
    // they are destroyed.
    canvas.Destroy();
    device->RunFrames();
    EXPECT_EQ(input.Axis("Vertical"), 0);
    EXPECT_FALSE(input.IsDown(Key::Space));
}

TEST_F(ControlTest, APanelFreesTheMouseOnlyWhileItIsOpen) {
    World().Create("Player").Add<PointerCapture>();
    canvas.Add<NeedsPointer>();
    EXPECT_FALSE(Controls().IsPointerCaptured());
    // A panel that lets pointers through counts as closed, though the object stays active.
    canvas.Add<CanvasGroup>().catchesPointers = false;
    device->RunFrames();
    EXPECT_TRUE(Controls().IsPointerCaptured());
}

} // namespace

} // namespace drennholt
