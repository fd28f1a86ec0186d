#pragma once

#include "engine/core/Signal.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputView.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace drennholt {

enum class InputScheme { KeyboardAndMouse, Touch };

/// A key that went down, or repeated, while the player was typing.
struct Keystroke {
    Key key = Key::None;
    bool shift = false;
    bool control = false;
};

/// The player's hands. A device's service, which a window, a bot and a test all feed the same way.
///
/// It answers for the current frame, or inside a fixed step for that step: each press and each movement shows
/// in exactly one frame and exactly one step. Steps never hear of what happened while game time stood still.
class Input : public Referable {
public:
    /// One count of the mouse on the look axes. At the default sensitivity, that is 0.12 degrees.
    static constexpr float kLookPerCount = 0.02f;

    Input();

    /// Takes effect as the next frame begins.
    void Feed(InputEvent event) { queue.push_back(std::move(event)); }

    bool IsDown(Key key) const { return View().down[static_cast<std::size_t>(key)]; }
    bool WasPressed(Key key) const { return View().pressed[static_cast<std::size_t>(key)]; }
    bool WasReleased(Key key) const { return View().released[static_cast<std::size_t>(key)]; }

    /// "Horizontal" and "Vertical" run from -1 to 1, right and forward, with no easing. "Mouse X" and
    /// "Mouse Y" are how far the look moved, right and up: do not scale them by time. Throws for any other
    /// name.
    float Axis(std::string_view name) const;
    /// Notches, positive away from the player.
    float Wheel() const { return View().wheel; }

    /// Whichever was used last.
    InputScheme Scheme() const { return scheme; }
    Signal<InputScheme> schemeChanged;

    // The mouse looks, and its buttons and wheel count, only while it is captured; otherwise it points at the
    // interface. It is captured while someone wants that and nobody wants it free. A wish ends with its
    // holder.

    void WantPointerCaptured(const Referable* holder, bool wanted);
    void WantPointerFree(const Referable* holder, bool wanted);
    bool IsPointerCaptured() const;
    /// None unless the mouse is in use and free.
    std::optional<Vec2> MousePosition() const;

    // For on-screen controls, which give back what they hold when their pointer goes.

    void HoldKey(Key key);
    void ReleaseKey(Key key);
    void SetStick(Vec2 tilt) { stick = tilt; }
    void AddLook(Vec2 amount);

    // For the interface, which hears these in the order in which they happened.

    Signal<const PointerEvent&> pointed;
    /// The free mouse's wheel, in notches.
    Signal<float> scrolled;
    Signal<const Keystroke&> keyTyped;
    Signal<std::string_view> textTyped;

    /// While a field is being typed in, the keyboard is its alone.
    void SetTypist(const Referable* field);
    bool IsTyping() const { return static_cast<bool>(typist); }

private:
    using Holders = std::vector<Ref<const Referable>>;

    const InputView& View() const;
    void BeginFrame();
    void BeginStep();
    KeySet HeldKeys() const;
    void AddPress(Key key);
    void Use(InputScheme used);
    void ReleaseEverything();

    void Handle(const KeyEvent& event);
    void Handle(const MouseEvent& event);
    void Handle(const WheelEvent& event);
    void Handle(const PointerEvent& event);
    void Handle(const TextEvent& event);
    void Point(const PointerEvent& event);
    void Type(Key key) const;

    std::vector<InputEvent> queue;
    InputView frameView;
    InputView stepView;
    InputScheme scheme = InputScheme::KeyboardAndMouse;

    KeySet physicalKeys;
    /// Those of `physicalKeys` that went down for the game, and not for the interface.
    KeySet gameKeys;
    std::map<Key, int> screenKeys;
    Vec2 stick{};

    std::optional<Vec2> mouse;
    std::map<PointerId, Vec2> pointersDown;
    Holders wantCapture;
    Holders wantFree;
    Ref<const Referable> typist;
};

/// The current device's.
Input& Controls();

} // namespace drennholt
