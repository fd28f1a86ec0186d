/*
 * Carries SDL's queued events into a device's input and display, and the input's wishes back to
 * SDL. Each pump first follows those wishes, then offers every event to four handlers that pass
 * over the types they do not know, and measures the window last. Mouse positions are therefore
 * scaled by the previous measure, the first of which the constructor takes. The typing flag,
 * brought up to date before the events, also decides how the keyboard handler reads Ctrl with a
 * letter.
 */
#include "engine/window/WindowEvents.h"

#include "engine/input/Clipboard.h"

#include <SDL.h>

namespace drennholt {

namespace {

class SystemClipboard : public Clipboard {
public:
    std::string Read() const override {
        // SDL hands over a copy that the caller must release with `SDL_free`. A null one reads as
        // empty text.
        const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }

    void Write(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

// Holds only while the keys counted through stand in `Key` in the same unbroken order as SDL's
// codes.
Key KeyAfter(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

// Goes by where the key sits and not by its letter, so keys used together stay together on any
// keyboard layout.
Key KeyAt(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z)
        return KeyAfter(Key::A, place - SDL_SCANCODE_A);
    // SDL puts 0 after 9, so the 0 key is nine steps from `Digit1`.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_0)
        return KeyAfter(Key::Digit1, place - SDL_SCANCODE_1);

    switch (place) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    default: return Key::None;
    }
}

Key MouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return Key::MouseLeft;
    case SDL_BUTTON_RIGHT: return Key::MouseRight;
    case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
    default: return Key::None;
    }
}

} // namespace

WindowEvents::WindowEvents(Window& window, Device& device)
    : window(window), device(device), input(device.Get<Input>()), display(device.Get<Display>()) {
    device.Provide<Clipboard>(std::make_shared<SystemClipboard>());
    window.Measure(display);
    // Or every touch would come twice, and the second time hide the touch controls.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL starts with it on, and an input method would then swallow the keys that walk.
    SDL_StopTextInput();
}

void WindowEvents::Pump() {
    const Device::Scope scope(device);
    // Ahead of the events, so that those read now are already handled under the mode the game last
    // asked for.
    FollowInput();
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        HandleApp(event);
        HandleKeyboard(event);
        HandleMouse(event);
        HandleFinger(event);
    }
    // After the events, so that a resize among them shows in the display before the pump returns.
    window.Measure(display);
}

void WindowEvents::HandleApp(const SDL_Event& event) const {
    if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING)
        device.RequestQuit();
    // One call serves both: true on the way to the background, false on the way back.
    if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERFOREGROUND)
        device.SetPaused(event.type == SDL_APP_WILLENTERBACKGROUND);
    if (event.type == SDL_APP_LOWMEMORY)
        lowMemory();
    if (event.type != SDL_WINDOWEVENT)
        return;

    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return device.SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return device.SetFocused(false);
    case SDL_WINDOWEVENT_MINIMIZED: return device.SetPaused(true);
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return device.SetPaused(false);
    default: return;
    }
}

void WindowEvents::HandleKeyboard(const SDL_Event& event) const {
    if (event.type == SDL_TEXTINPUT)
        input.Feed(TextEvent{event.text.text});
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return;

    // A field's shortcuts go by the letter on the key and not by its place.
    const SDL_Keysym& symbol = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    // Pressed and released at once, because the real release comes by place. On a French keyboard
    // Ctrl+A is typed where Q sits on an American one: A goes down and up here, and the later
    // key-up feeds only a release of Q. Without the release here, A would stay down.
    if (down && typing && (symbol.mod & KMOD_CTRL) != 0 && symbol.sym >= SDLK_a && symbol.sym <= SDLK_z) {
        const Key letter = KeyAfter(Key::A, symbol.sym - SDLK_a);
        input.Feed(KeyEvent{letter, true});
        input.Feed(KeyEvent{letter, false});
    } else if (const Key key = KeyAt(symbol.scancode); key != Key::None) {
        input.Feed(KeyEvent{key, down});
    }
}

void WindowEvents::HandleMouse(const SDL_Event& event) const {
    if (event.type == SDL_MOUSEMOTION)
        input.Feed(MouseEvent{Vec2(event.motion.x, event.motion.y) * display.scale,
                              {event.motion.xrel, event.motion.yrel}});
    if (event.type == SDL_MOUSEWHEEL)
        input.Feed(WheelEvent{event.wheel.preciseY});
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        // The position goes first, so that the press counts where the pointer is now, even if no
        // motion came before it. At a scale of 2, a click at (100, 50) is fed as (200, 100).
        input.Feed(MouseEvent{Vec2(event.button.x, event.button.y) * display.scale});
        input.Feed(KeyEvent{MouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN});
    }
}

void WindowEvents::HandleFinger(const SDL_Event& event) const {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP)
        return;
    // A laptop's touch pad is a mouse, though it reports its fingers too.
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // SDL orders its device types as invalid, direct, then the two indirect ones, so this drops
    // the indirect and lets a device of unknown type through.
    if (SDL_GetTouchDeviceType(finger.touchId) > SDL_TOUCH_DEVICE_DIRECT)
        return;
    const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
    // SDL gives a finger's place as a fraction of the window: 0.5 across a display 1920 wide is
    // 960.
    input.Feed(PointerEvent{finger.fingerId, phase, Vec2(finger.x, finger.y) * display.Size()});
}

void WindowEvents::FollowInput() {
    // The flag flips even if SDL refuses, so a failure is logged once for each change and not at
    // every pump.
    if (captured != input.IsPointerCaptured()) {
        captured = !captured;
        if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0)
            LogWarning("The mouse cannot be captured: {}", SDL_GetError());
    }
    if (typing != input.IsTyping()) {
        typing = !typing;
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

} // namespace drennholt
