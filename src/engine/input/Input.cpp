/*
 * Turns a queue of events into two views of the same input, one read by frames and one by fixed
 * steps, and into signals for the interface. Events wait until a frame begins; handling them then
 * sends each to the game or to the interface, depending on who is typing and whether the pointer
 * is captured. Presses, look and wheel for the game go into both views, which use them up at their
 * own pace. Keys held on the screen are kept apart from those of the keyboard and are merged as a
 * turn begins.
 */
#include "engine/input/Input.h"

#include "engine/scene/Device.h"

#include <stdexcept>

namespace drennholt {

namespace {

std::size_t Bit(Key key) {
    return static_cast<std::size_t>(key);
}

// Removing before adding keeps each holder in the list at most once, so a wish made twice still
// ends with one call. Holders that are gone are swept out on the way.
void SetHolder(std::vector<Ref<const Referable>>& holders, const Referable* holder, bool holds) {
    std::erase_if(holders, [holder](const auto& other) { return !other || other == holder; });
    if (holds)
        holders.emplace_back(holder);
}

// A holder that has gone since the last sweep no longer counts.
bool AnyHolder(const std::vector<Ref<const Referable>>& holders) {
    return std::ranges::any_of(holders, [](const auto& holder) { return static_cast<bool>(holder); });
}

} // namespace

Input::Input() {
    Device& device = Device::Current();
    device.On(Stage::Input).Connect(this, &Input::BeginFrame);
    device.On(Stage::BeforeTick).Connect(this, &Input::BeginStep);
    device.focusChanged.Connect(this, [this](bool focused) {
        if (!focused)
            ReleaseEverything();
    });
}

// Two keys for one direction count once, and opposite ones cancel. With D held and the stick at
// 0.5 the sum is 1.5, which is cut to 1.
float Input::Axis(std::string_view name) const {
    const auto either = [this](Key key, Key other) { return IsDown(key) || IsDown(other) ? 1.0f : 0.0f; };
    if (name == "Horizontal")
        return std::clamp(stick.x + either(Key::D, Key::Right) - either(Key::A, Key::Left), -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(stick.y + either(Key::W, Key::Up) - either(Key::S, Key::Down), -1.0f, 1.0f);
    if (name == "Mouse X")
        return View().look.x;
    if (name == "Mouse Y")
        return View().look.y;
    throw std::invalid_argument(fmt::format("There is no input axis \"{}\".", name));
}

void Input::WantPointerCaptured(const Referable* holder, bool wanted) {
    SetHolder(wantCapture, holder, wanted);
}

void Input::WantPointerFree(const Referable* holder, bool wanted) {
    SetHolder(wantFree, holder, wanted);
}

bool Input::IsPointerCaptured() const {
    return scheme == InputScheme::KeyboardAndMouse && Device::Current().IsFocused() &&
           AnyHolder(wantCapture) && !AnyHolder(wantFree);
}

std::optional<Vec2> Input::MousePosition() const {
    return scheme == InputScheme::KeyboardAndMouse && !IsPointerCaptured() ? mouse : std::nullopt;
}

// Counted, since two controls may hold the same key: it stays down until both let go, but each
// hold is a press of its own.
void Input::HoldKey(Key key) {
    ++screenKeys[key];
    AddPress(key);
}

void Input::ReleaseKey(Key key) {
    if (--screenKeys[key] <= 0)
        screenKeys.erase(key);
}

void Input::AddLook(Vec2 amount) {
    frameView.AddLook(amount);
    stepView.AddLook(amount);
}

// Keys already held for the game are let go, or the player would keep walking while typing. They
// stay in `physicalKeys`, so their repeats do not bring them back afterwards: each must go up and
// down again.
void Input::SetTypist(const Referable* field) {
    typist = field;
    if (field)
        gameKeys.reset();
}

const InputView& Input::View() const {
    return Time().InFixedStep() ? stepView : frameView;
}

void Input::BeginFrame() {
    // The queue is emptied before the first event is handled, so what a listener feeds in
    // meanwhile waits for the next frame. All this comes before `BeginTurn`, so that the presses
    // show in this very frame.
    for (const InputEvent& event : std::exchange(queue, {}))
        std::visit([this](const auto& kind) { Handle(kind); }, event);
    frameView.BeginTurn(HeldKeys());
    // Or the jump pressed in the pause menu would happen on leaving it.
    if (Time().scale <= 0)
        stepView.DropWaiting();
}

void Input::BeginStep() {
    // Shares the waiting look among this step and those still due. With 6 waiting and two more
    // steps due, they get 6/3, 4/2 and 2/1, which is 2 each.
    stepView.BeginTurn(HeldKeys(), 1 + Time().FixedStepsDue());
}

KeySet Input::HeldKeys() const {
    KeySet held = gameKeys;
    for (const auto& [key, holders] : screenKeys)
        held.set(Bit(key));
    return held.reset(Bit(Key::None));
}

void Input::AddPress(Key key) {
    if (key == Key::None)
        return;
    frameView.AddPress(key);
    stepView.AddPress(key);
}

void Input::Use(InputScheme used) {
    if (std::exchange(scheme, used) != used)
        schemeChanged(used);
}

// Called on losing the focus, after which a key may go up unheard and would seem held for ever.
// `screenKeys` is left alone, as its controls give back their own holds.
void Input::ReleaseEverything() {
    queue.clear();
    physicalKeys.reset();
    gameKeys.reset();
    mouse.reset();
    for (const auto& [pointer, position] : std::exchange(pointersDown, {}))
        pointed({pointer, PointerPhase::Cancel, position});
}

void Input::Handle(const KeyEvent& event) {
    const bool repeat = physicalKeys[Bit(event.key)];
    physicalKeys[Bit(event.key)] = event.down;
    // Comes before the check for typing, so that a key pressed for the game is let go even if a
    // field has taken the keyboard since.
    if (!event.down) {
        gameKeys.reset(Bit(event.key));
        // Sent even while the mouse is captured, to end a press that began when it was free.
        // `Point` drops it if there was none.
        if (event.key == Key::MouseLeft && mouse)
            Point({kMousePointer, PointerPhase::Up, *mouse});
        return;
    }
    // A phone's own keyboard sends keys too, so typing says nothing about the scheme.
    if (IsTyping() && !IsMouseButton(event.key))
        return Type(event.key);

    // Must come before the question below, because the pointer never counts as captured under the
    // touch scheme.
    Use(InputScheme::KeyboardAndMouse);
    if (IsMouseButton(event.key) && !IsPointerCaptured()) {
        if (event.key == Key::MouseLeft && mouse)
            Point({kMousePointer, PointerPhase::Down, *mouse});
    } else if (!repeat) {
        gameKeys.set(Bit(event.key));
        AddPress(event.key);
    }
}

void Input::Handle(const MouseEvent& event) {
    if (event.movement != Vec2(0))
        Use(InputScheme::KeyboardAndMouse);
    mouse = event.position;
    // Events count downwards and the look axis upwards, hence the minus: a movement of (50, 10)
    // adds (1, -0.2).
    if (IsPointerCaptured())
        AddLook(Vec2(event.movement.x, -event.movement.y) * kLookPerCount);
    else
        Point({kMousePointer, PointerPhase::Move, event.position});
}

void Input::Handle(const WheelEvent& event) {
    Use(InputScheme::KeyboardAndMouse);
    if (!IsPointerCaptured())
        return scrolled(event.notches);
    frameView.AddWheel(event.notches);
    stepView.AddWheel(event.notches);
}

void Input::Handle(const PointerEvent& event) {
    if (event.phase == PointerPhase::Down)
        Use(InputScheme::Touch);
    Point(event);
}

void Input::Handle(const TextEvent& event) {
    if (IsTyping())
        textTyped(event.text);
}

/// Passes on only what makes sense: one down, any number of moves, and one up or cancel.
void Input::Point(const PointerEvent& event) {
    // Drops a second down, and any move, up or cancel of a pointer that is not down. So callers
    // need not check, and a free mouse that moves with no button held is not passed on.
    if (pointersDown.contains(event.pointer) == (event.phase == PointerPhase::Down))
        return;
    if (event.phase == PointerPhase::Down || event.phase == PointerPhase::Move)
        pointersDown[event.pointer] = event.position;
    else
        pointersDown.erase(event.pointer);
    pointed(event);
}

// Shift and control come from `physicalKeys`, since keys pressed while typing never reach
// `gameKeys`.
void Input::Type(Key key) const {
    const auto either = [this](Key left, Key right) {
        return physicalKeys[Bit(left)] || physicalKeys[Bit(right)];
    };
    keyTyped({key, either(Key::LeftShift, Key::RightShift), either(Key::LeftControl, Key::RightControl)});
}

Input& Controls() {
    return Service<Input>();
}

} // namespace drennholt
