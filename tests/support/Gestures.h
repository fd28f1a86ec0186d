#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "support/TestDevice.h"

// A player's hands, for tests that link `ui`. Everything goes in as input events, so a widget that is
// covered, scrolled out of view or switched off does not answer. The device must be the current one.

namespace drennholt {

/// Fails the test when the widget is not shown.
inline Vec2 ScreenCenter(const Component& widget) {
    const std::optional<Rect> bounds = ScreenBounds(widget.Object());
    EXPECT_TRUE(bounds) << widget.Describe() << " is not shown";
    return bounds ? bounds->Center() : Vec2(-1);
}

/// Feeds one event, and runs the frame in which it arrives.
inline void Play(TestDevice& device, InputEvent event) {
    Controls().Feed(std::move(event));
    device.RunFrames();
}

inline void Tap(TestDevice& device, Vec2 point) {
    Play(device, PointerEvent{0, PointerPhase::Down, point});
    Play(device, PointerEvent{0, PointerPhase::Up, point});
}

inline void Tap(TestDevice& device, const Component& widget) {
    Tap(device, ScreenCenter(widget));
}

/// One finger, which lifts while still moving.
inline void Swipe(TestDevice& device, Vec2 from, Vec2 to, int frames = 10) {
    Play(device, PointerEvent{0, PointerPhase::Down, from});
    for (int frame = 1; frame <= frames; ++frame)
        Play(device, PointerEvent{0, PointerPhase::Move,
                                  Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames))});
    Play(device, PointerEvent{0, PointerPhase::Up, to});
}

inline void PressKey(TestDevice& device, Key key, Key modifier = Key::None) {
    Controls().Feed(KeyEvent{modifier, true});
    Play(device, KeyEvent{key, true});
    Controls().Feed(KeyEvent{key, false});
    Play(device, KeyEvent{modifier, false});
}

/// With the mouse.
inline void Click(TestDevice& device, const Component& widget) {
    Controls().Feed(MouseEvent{ScreenCenter(widget), {1, 0}});
    PressKey(device, Key::MouseLeft);
}

/// Into whichever field is being edited.
inline void Type(TestDevice& device, std::string text) {
    Play(device, TextEvent{std::move(text)});
}

/// The texts that do not fit, of all the labels that are shown.
inline std::vector<std::string> ClippedTexts() {
    std::vector<std::string> texts;
    for (Label* label : World().FindAll<Label>())
        if (label->IsClipped())
            texts.push_back(label->Text());
    return texts;
}

} // namespace drennholt
