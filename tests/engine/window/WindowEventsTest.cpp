/*
 * Drives the real window on a virtual display and checks that what happens there reaches the game.
 * xdotool sends genuine keys, clicks and resizes from another process, and Push puts events
 * straight into SDL's queue. Nothing arrives until RunFrame pumps the events, so after an xdotool
 * command the tests wait with RunUntil for its effect before they go on. SetUp builds the window,
 * the renderer and the event source in that order and waits for the focus.
 */
#include "engine/window/WindowEvents.h"

#include "engine/core/Text.h"
#include "engine/input/PointerCapture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenCanvas.h"
#include "support/ChildProcess.h"
#include "support/Gestures.h"
#include "support/VirtualDisplay.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace drennholt {

namespace {

/// The real window, on a display of its own.
class WindowEventsTest : public DeviceTest {
protected:
    void SetUp() override {
        // The environment has to be complete before the window is made, because SDL picks its
        // display and its input method when it starts.
        setenv("DISPLAY", display.Name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        // Or SDL would talk to the desktop's input method, or try to start a bus for this display.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        window.emplace("Test", glm::ivec2(640, 360));
        renderer.emplace();
        events.emplace(*window, *device);
        canvas.Add<ScreenCanvas>();

        windowId = Xdotool({"search", "--sync", "--onlyvisible", "--name", "Test"});
        Xdotool({"windowfocus", "--sync", windowId});
        // Both SDL and the device must know of the focus, or the first keys could be lost.
        ASSERT_TRUE(RunUntil([this] { return SDL_GetKeyboardFocus() && device->IsFocused(); }));
    }

    static std::string Xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess xdotool(arguments);
        // A failed command is reported here with its output, but the test goes on with what it
        // printed.
        EXPECT_EQ(xdotool.WaitForExit(), 0) << xdotool.Output();
        return Trim(xdotool.Output());
    }

    void ClickOn(const Component& widget) const {
        const glm::ivec2 point = ScreenCenter(widget);
        Xdotool({"mousemove", "--window", windowId, std::to_string(point.x), std::to_string(point.y), "click",
                 "1"});
    }

    void RunFrame() {
        // Events go in first, so that the frame run and drawn next already answers to them.
        events->Pump();
        device->RunFrames();
        renderer->Draw(*device);
        window->Swap();
    }

    /// Runs one frame more, in which the window catches up with what the game then wants.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition) {
        // Another process sends the input, so nobody can say in which frame it arrives. The limit
        // only keeps a failing test from hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Asked before a frame is run, so a condition that already holds costs just the one frame
        // at the end.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            RunFrame();
        }
        RunFrame();
        return true;
    }

    /// For what xdotool cannot do.
    void Push(SDL_Event event) {
        // SDL copies the event into its queue, so the parameter may go out of scope afterwards.
        SDL_PushEvent(&event);
        RunFrame();
    }

    // Declared first so that it is destroyed last, after the window that is shown on it.
    VirtualDisplay display;
    // The optionals put off construction until SetUp has prepared the environment.
    std::optional<Window> window;
    std::optional<Renderer> renderer;
    std::optional<WindowEvents> events;
    std::string windowId;
    SceneObject& canvas = World().Create("Canvas");
};

TEST_F(WindowEventsTest, APlayerTypesANameClicksPlayAndWalksOff) {
    auto& field =
        AddRect(canvas, "Name", Placement::At(anchor::kTop, {0, -100}, {400, 60})).Add<InputField>();
    auto& play = AddRect(canvas, "Play", Placement::At(anchor::kBottomRight, {}, {200, 60})).Add<Button>();
    play.clicked.Connect(this, [] { World().Create("Player").Add<PointerCapture>(); });

    ClickOn(field);
    ASSERT_TRUE(RunUntil([&] { return field.IsEditing(); }));
    Xdotool({"type", "Wanda!"});
    // BackSpace removes the exclamation mark, and "Wanda" is copied. End drops the selection, so
    // the space and the paste are added behind the name. Return ends the editing.
    Xdotool({"key", "BackSpace", "ctrl+a", "ctrl+c", "End", "space", "ctrl+v", "Return"});
    ASSERT_TRUE(RunUntil([&] { return !field.IsEditing(); }));
    EXPECT_EQ(field.Text(), "Wanda Wanda");
    EXPECT_TRUE(SDL_HasClipboardText());

    Xdotool({"windowsize", "--sync", windowId, "800", "560"});
    // The button hangs on the bottom right corner, so ClickOn may only work out its position once
    // the display has the new size.
    ASSERT_TRUE(RunUntil([] { return Service<Display>().Size() == Vec2(800, 560); }));
    ClickOn(play);
    ASSERT_TRUE(RunUntil([] { return SDL_GetRelativeMouseMode() == SDL_TRUE; }));

    Vec2 look{};
    // The axes hold the movement of one frame. Adding them up gives the whole, however many frames
    // it is spread over.
    canvas.Add<Probe>().onTick = [&] {
        look += Vec2(Controls().Axis("Mouse X"), Controls().Axis("Mouse Y"));
    };
    // The "--" keeps "-25" from being read as an option. The key goes down after the mouse has
    // moved, so once the game sees it the whole movement has arrived.
    Xdotool({"mousemove_relative", "--", "50", "-25", "keydown", "w"});
    ASSERT_TRUE(RunUntil([] { return Controls().Axis("Vertical") == 1; }));
    // Dividing by the look per count gives back the mouse's own counts, with y turned round
    // because up is positive.
    EXPECT_LT(Distance(look / Input::kLookPerCount, {50, 25}), 0.01f);
}

TEST_F(WindowEventsTest, FingersMinimisingAndClosingReachTheDevice) {
    auto& button = AddRect(canvas, "Jump", Placement::At(anchor::kBottomRight, {}, {200, 200})).Add<Button>();
    // SDL gives finger positions as fractions of the window: 0.9 is (576, 324) of 640 x 360. At
    // half scale the button covers the last 100 pixels each way, so the finger is on it.
    Push({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 7, .x = 0.9f, .y = 0.9f}});
    EXPECT_TRUE(button.IsPressed());

    Push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_LOST}});
    Push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}});
    // The finger was never lifted, so losing the window has to end the press.
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(device->IsPaused());

    Push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}});
    // Quitting only sets a request that the device can be asked about, and the frame still runs to
    // its end.
    Push({.type = SDL_QUIT});
    EXPECT_FALSE(device->IsPaused());
    EXPECT_TRUE(device->QuitRequested());
}

} // namespace

} // namespace drennholt
