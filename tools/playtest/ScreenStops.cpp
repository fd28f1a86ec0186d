/*
 * Stages the tour's screen stops: each function sets up a studio and a sheet of widgets, and the
 * three that then feed input through Controls() carry a settling time.
 */
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"
#include "playtest/WidgetSheets.h"

namespace drennholt {

namespace {

void AddBackground() {
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
}

// The pointer moves to the widget's centre before the button goes down, as the key events carry no
// place of their own; the widget must have screen bounds by then.
void Click(const Component& widget) {
    Controls().Feed(MouseEvent{ScreenBounds(widget.Object()).value().Center()});
    Controls().Feed(KeyEvent{Key::MouseLeft, true});
    Controls().Feed(KeyEvent{Key::MouseLeft, false});
}

void ShowWidgets() {
    AddBackground();
    Click(AddWidgetSheet().nameField);
    Controls().Feed(TextEvent{"Zoë Marlowe"});
}

void ShowOpenDropdown() {
    AddBackground();
    Click(AddWidgetSheet().language);
}

void ShowKeyHints() {
    AddBackground();
    AddHudSheet();
}

void ShowTouchControls() {
    ShowKeyHints();
    const Vec2 screen = Service<Display>().Size();
    // On a 1920 by 1080 screen the thumb lands at (270, 810) and then moves by (36, -72), to (306,
    // 738).
    const Vec2 thumb{screen.y / 4, screen.y * 3 / 4};
    Controls().Feed(PointerEvent{0, PointerPhase::Down, thumb});
    Controls().Feed(PointerEvent{0, PointerPhase::Move, thumb + Vec2(1, -2) * screen.y / 30.0f});
}

} // namespace

std::vector<TourStop> ScreenStops() {
    constexpr double kSettled = 0.2;
    return {
        {"screen-widgets", ShowWidgets, kSettled},
        {"screen-widgets-dropdown", ShowOpenDropdown, kSettled},
        {"screen-key-hints", ShowKeyHints},
        {"screen-touch-controls", ShowTouchControls, kSettled},
    };
}

} // namespace drennholt
