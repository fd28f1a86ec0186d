#include "engine/core/Assets.h"
#include "support/GameProcess.h"
#include "support/Screen.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace drennholt {
namespace {

using testing::HasSubstr;

/// A person at the real window: they look at the screen, click and type.
class FirstShiftTest : public testing::Test {
protected:
    ChildProcess Start(std::vector<std::string> settings) const {
        return StartGame(profile.path, std::move(settings));
    }

    void Xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess xdotool(arguments, {"DISPLAY=" + display});
        EXPECT_EQ(xdotool.WaitForExit(), 0) << xdotool.Output();
    }

    /// The theme's amber, plain or lit by the pointer, filling a button.
    static bool IsAmber(Screen::Pixel pixel) {
        return pixel.r >= 225 && pixel.g >= 150 && pixel.g <= 215 && pixel.b <= 130;
    }

    /// Whether the game has noted `event` in its own record of play, which never leaves the device.
    bool Noted(std::string_view event) const {
        return ReadFile(profile / "analytics.jsonl").value_or("").find(event) != std::string::npos;
    }

    /// Clicks the amber button on the screen, whichever it is, until `done`; each click waits for the
    /// fade that it starts. Then the game is still running.
    [[nodiscard]] bool ClickOnUntil(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline || game.WaitForExit(0))
                return false;
            if (const auto button = Screen::Grab(display).FindBlock(IsAmber)) {
                Xdotool({"mousemove", std::to_string(button->x), std::to_string(button->y), "click", "1"});
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        }
        return true;
    }

    TempFolder profile;
    VirtualDisplay server;
    const std::string display = server.Name();
    ChildProcess game = Start({"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=disabled:"});
};

TEST_F(FirstShiftTest, AFreshProfileReachesTheLabByMouseAndKeyboardAndLooksAndWalksThere) {
    // Welcome, the microphone, the reminders: a button each, until the personnel file has none.
    const Path prefs = profile / "preferences.json";
    ASSERT_TRUE(ClickOnUntil(
        [&] {
            const auto screen = Screen::Grab(display);
            return !screen.FindBlock(IsAmber) && screen.FindBlock(IsAmber, 400, 1);
        },
        240))
        << game.Output();
    // The field has the keyboard, and Enter signs.
    Xdotool({"type", "--delay", "60", "Marlow"});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(ClickOnUntil([&] { return Noted("qv_player_spawned"); }, 240)) << game.Output();

    // The first hints: look round with the mouse, then walk with the keys.
    const auto turnUntil = [&](std::string_view step, const std::vector<std::string>& gesture) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!Noted(step) && std::chrono::steady_clock::now() < deadline) {
            Xdotool(gesture);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return Noted(step);
    };
    EXPECT_TRUE(turnUntil(R"("step":"look")", {"mousemove_relative", "--", "40", "0"}));
    EXPECT_TRUE(turnUntil(R"("step":"walk")", {"keydown", "w", "sleep", "0.5", "keyup", "w"}));

    game.Send(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    EXPECT_THAT(game.Output(), Not(HasSubstr(" error ")));
    // Signed for, and kept.
    EXPECT_THAT(ReadFile(prefs).value_or(""), HasSubstr("Marlow"));
}

} // namespace
} // namespace drennholt
