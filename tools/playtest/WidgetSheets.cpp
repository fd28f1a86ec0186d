/*
 * Builds two sample screens out of the shared theme and control helpers, with fixed texts and
 * values in place of game state. The widget sheet sets a form beside a ledger in one row and hands
 * back references to the form's name field and dropdown, so that a caller can work them. The HUD
 * sheet lays touch buttons, key hints and a clock on a screen of its own, and puts a marker into
 * the world in front of the camera. Neither connects its buttons to any action here.
 */
#include "playtest/WidgetSheets.h"

#include "content/ui/Controls.h"
#include "content/ui/Hud.h"
#include "engine/render/Camera.h"
#include "engine/scene/Device.h"
#include "engine/ui/Stack.h"

namespace drennholt {

namespace {

using namespace theme;

WidgetSheet AddForm(SceneObject& page) {
    const Panel panel = AddPanel(page, "Form", "Personnel file", Placement::Growing(1.15f));
    AddText(panel.header, "Number", "Form 7-B", kCaption);
    InputField& name = AddInputField(panel.body, "Name", "Employee name");

    Dropdown& language =
        AddDropdown(AddSetting(panel.body, "Language", "Language"), "Choice", Placement::Growing(1.5f));
    // The names need accented Latin and Cyrillic letters, so this list also shows whether the font
    // has glyphs beyond ASCII.
    language.SetOptions({"English", "Español", "Português", "Русский", "Türkçe"});
    AddSlider(AddSetting(panel.body, "Look", "Sensitivity"), "Slider", Placement::Growing(1.5f))
        .SetValue(0.6f);

    SceneObject& ticks = AddRow(panel.body, "Ticks");
    AddToggle(ticks, "Private", "Private room", Placement::Growing()).SetOn(true);
    AddToggle(ticks, "Kin", "Notify next of kin", Placement::Growing());
    AddRule(panel.body);
    AddText(
        panel.body, "Terms",
        "The Company is <b>not liable</b> for anything that happens <i>beyond the door</i>. By reading this "
        "you accept the <link=terms><u><color=#f5ad2e>terms of employment</color></u></link>.",
        kBody.Colored(kFaded).Aligned(anchor::kTopLeft), Placement::Growing());

    SceneObject& buttons = AddRow(panel.body, "Buttons");
    AddButton(buttons, "Resign", "Resign", ButtonKind::Danger, Placement::Growing());
    AddButton(buttons, "Later", "Later", ButtonKind::Plain, Placement::Growing());
    AddButton(buttons, "Sign", "Sign here", ButtonKind::Primary, Placement::Growing(1.3f));
    // These refer to controls that the scene holds, so they are of use only as long as the page
    // exists.
    return {name, language};
}

// Adds one card whose count, bar and button all follow from done and target. Completion is tested
// by equality, so callers keep done from 0 to target, and target above 0 to give the bar a range.
void AddContract(SceneObject& list, int number, const char* task, int done, int target) {
    SceneObject& card = AddCard(list, "Contract");
    // Padded to two digits, so 1 reads "01".
    AddText(card, "Number", "", kFigure.Colored(kFaded)).SetText(fmt::format("{:02}", number));

    SceneObject& middle = AddColumn(card, "Progress", Placement::Growing(), kSmallGap);
    middle.Get<Column>()->alignment = anchor::kCenter;
    SceneObject& line = AddRow(middle, "Line");
    AddText(line, "Task", task, kBody, Placement::Growing());
    AddText(line, "Count", "", kCaption).SetText(fmt::format("{}/{}", done, target));
    Slider& bar = AddBar(middle, "Bar");
    // The range is set ahead of the value, so that 31 of 40 is measured against 0 to 40 and not
    // against the bar's initial range.
    bar.SetRange(0, static_cast<float>(target));
    bar.SetValue(static_cast<float>(done));

    // 12 of 12 gives a primary button that can be pressed; 1 of 3 gives a plain one that cannot.
    const bool complete = done == target;
    AddButton(card, "Claim", "Claim", complete ? ButtonKind::Primary : ButtonKind::Plain).interactable =
        complete;
}

void AddLedger(SceneObject& page) {
    SceneObject& column = AddColumn(page, "Ledger", Placement::Growing(), kMargin);
    const Panel contracts = AddPanel(column, "Contracts", "Contracts", Placement::Growing());
    AddCloseButton(contracts);
    SceneObject& list = AddList(contracts.body, "List");
    AddContract(list, 1, "Sell 12 items", 12, 12);
    AddContract(list, 2, "Survive 3 shifts", 1, 3);
    AddContract(list, 3, "Scan 40 things", 31, 40);
    AddContract(list, 4, "Meet the quota", 0, 1);
    AddContract(list, 5, "Come back alive", 0, 5);

    // One object carries the sunken background, the amber corners and the column that stacks the
    // rows added below.
    SceneObject& terminal = AddImage(column, "Terminal", kSunken).Object();
    terminal.Add<Image>(kAmber, Corners());
    terminal.Add<Column>(kSmallGap, Vec2(kMargin));
    SceneObject& headline = AddRow(terminal, "Headline");
    AddText(headline, "Title", "Quota", kTitle, Placement::Growing());
    // Sized at three quarters of the title, so it keeps its proportion when the theme's title size
    // changes.
    AddText(headline, "Figure", "$84 / $130", kFigure.Sized(kTitle.format.fontSize * 0.75f));
    AddText(terminal, "Log", "> portal sealed at 06:00<br>> 3 of 4 staff accounted for", kTerminal);
    SceneObject& warning = AddRow(terminal, "Warning", {}, kSmallGap);
    AddIcon(warning, "Icon", Icon("warning"), kMargin, kDanger);
    AddText(warning, "Text", "Last day before review", kCaption.Colored(kDanger));
}

// Offsets run from the named corner, so negative x goes left, and y is positive up from the bottom
// but negative down from the top. Jump, Sprint and Crouch each lie about 155 units from Use: Jump
// is off by (30, 152), Sprint by (-110, 110). Whoever moves Use has to move these three to keep
// the arc.
void AddThumbButtons(SceneObject& controls) {
    constexpr Vec2 kCorner = anchor::kBottomRight;
    constexpr float kLarge = 116;
    constexpr float kSmall = 68;
    Button& use = AddTouchButton(controls, "Use", Key::E, Icon("hand"), kCorner, {-120, 120}, kLarge);
    AddHoldRing(use.Object(), "Hold").fillAmount = 0.65f;
    AddTouchButton(controls, "Jump", Key::Space, Icon("jump"), kCorner, {-90, 272});
    AddTouchButton(controls, "Sprint", Key::LeftShift, Icon("sprint"), kCorner, {-230, 230});
    AddTouchButton(controls, "Crouch", Key::LeftControl, Icon("crouch"), kCorner, {-272, 90});
    AddTouchButton(controls, "Flashlight", Key::F, Icon("flashlight"), kCorner, {-72, 396}, kSmall);
    AddTouchButton(controls, "Scan", Key::G, Icon("scan"), kCorner, {-172, 376}, kSmall);
    AddTouchButton(controls, "Pause", Key::Escape, Icon("pause"), anchor::kTopRight, {-60, -60}, kSmall);
}

} // namespace

WidgetSheet AddWidgetSheet() {
    SceneObject& page = AddBackdrop(AddScreen("WidgetSheet", kMenuLayer), "Page");
    // Taking two margins off 1280 by 720 leaves one margin free on each side of the centred sheet.
    SceneObject& sheet =
        AddRow(page, "Sheet", Placement::At(anchor::kCenter, {}, Vec2(1280, 720) - 2 * kMargin), kMargin);
    const WidgetSheet form = AddForm(sheet);
    AddLedger(sheet);
    return form;
}

void AddHudSheet() {
    SceneObject& screen = AddScreen("HudSheet", kTouchLayer);
    AddThumbButtons(AddTouchControls(screen));

    SceneObject& hints =
        AddColumn(screen, "Hints", Placement::At(anchor::kBottomLeft, Vec2(kMargin)), kSmallGap);
    AddKeyHint(hints, Key::E, "Use");
    AddKeyHint(hints, Key::F, "Flashlight");
    AddKeyHint(hints, Key::G, "Scan");
    AddKeyHint(hints, Key::LeftShift, "Sprint");
    AddText(screen, "Clock", "5:42", kFigure.Shadowed(), Placement::At(anchor::kTop, {0, -kMargin}));

    // The place is worked out once from the camera's pose, a little left of and below its centre,
    // so a main camera must exist by now, and the marker's object stays put if the camera moves
    // later.
    const HudMarker& marker =
        AddMarker(World().Create("Loot", Camera::Main()->Object().ToWorld({-0.4f, -0.3f, 3})), "Marker");
    marker.nameLabel->SetText("Almond water");
    marker.valueLabel->SetText("$42");
}

} // namespace drennholt
