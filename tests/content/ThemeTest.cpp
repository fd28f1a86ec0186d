/*
 * Builds small screens from the theme's controls and works them with simulated clicks, typing and
 * touches, as a player would. One test fills in a form whose long German words must fit, the other
 * checks that touch buttons and key hints are never on screen together.
 */
#include "content/ui/Controls.h"
#include "content/ui/Hud.h"
#include "engine/input/PointerCapture.h"
#include "support/Gestures.h"

namespace drennholt {

namespace {

using namespace theme;
using ThemeTest = DeviceTest;

TEST_F(ThemeTest, AFormFitsLongWordsAndCanBeFilledIn) {
    World().Create("Player").Add<PointerCapture>();
    const Panel panel = AddPanel(AddBackdrop(AddScreen("Form", kMenuLayer), "Backdrop"), "Panel",
                                 "Personalfragebogen", {420, 0});
    const InputField& name = AddInputField(panel.body, "Name", "Name");
    Dropdown& rate = AddDropdown(AddSetting(panel.body, "Rate", "Bildwiederholrate"), "Choice");
    rate.SetOptions({"30 FPS", "60 FPS"});
    const Toggle& secret =
        AddToggle(panel.body, "Private", "Diesen Raum nicht in der öffentlichen Liste anzeigen");
    SceneObject& buttons = AddRow(panel.body, "Buttons");
    AddButton(buttons, "Later", "Vielleicht später", ButtonKind::Plain, Placement::Growing());
    AddButton(buttons, "Sign", "Unterschreiben", ButtonKind::Primary, Placement::Growing());
    Button& close = AddCloseButton(panel);
    // The panel's parent is the backdrop, so closing hides both.
    close.clicked.Connect(this, [&] { panel.root.Parent()->SetActive(false); });

    Click(*device, name);
    Type(*device, "Zoë");
    Click(*device, rate);
    // Checked while the dropdown is open, so its options must fit as well.
    EXPECT_THAT(ClippedTexts(), testing::IsEmpty());
    // The last button inside the dropdown is its last option, 60 FPS.
    Click(*device, *rate.Object().GetAllInChildren<Button>().back());
    Click(*device, secret);
    Click(*device, close);

    EXPECT_EQ(name.Text(), "Zoë");
    EXPECT_EQ(rate.caption->Text(), "60 FPS");
    EXPECT_TRUE(secret.IsOn());
    // With the form gone, the pointer goes back to the player's PointerCapture.
    EXPECT_TRUE(Controls().IsPointerCaptured());
}

TEST_F(ThemeTest, TouchControlsAndKeyHintsTakeTurns) {
    SceneObject& hud = AddScreen("Hud", kTouchLayer);
    const Button& jump = AddTouchButton(AddTouchControls(hud), "Jump", Key::Space, Icon("jump"),
                                        anchor::kBottomRight, {-100, 100});
    const SceneObject& hint = AddKeyHint(hud, Key::Space, "Jump");
    // The pair tells whether the touch button and then the key hint can be found on screen.
    const auto shown = [&] { return std::pair(Locate(jump.Object()).has_value(), Locate(hint).has_value()); };
    EXPECT_EQ(shown(), std::pair(false, true));

    // The finger lands on the jump button while the touch controls are still hidden.
    Play(*device, PointerEvent{0, PointerPhase::Down, {1180, 620}});
    EXPECT_TRUE(Controls().WasPressed(Key::Space)) << "the touch that brings the controls out already counts";
    EXPECT_EQ(shown(), std::pair(true, false));
}

} // namespace

} // namespace drennholt
