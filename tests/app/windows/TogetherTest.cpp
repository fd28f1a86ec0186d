#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/core/Utc.h"
#include "support/Screen.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <limits>
#include <thread>

namespace drennholt {
namespace {

using testing::HasSubstr;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// The pixels of a window that changed clearly between two pictures: more than flicker or grain.
int Changed(const Screen& before, const Screen& after, int left) {
    int changed = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = left; x < left + kWidth; x += 2) {
            const glm::ivec3 a = before.At(x, y);
            const glm::ivec3 b = after.At(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
        }
    return changed;
}

/// Two people on one machine, each in a window of the real game, play together through a real server by
/// the menus' buttons alone, with the mouse and the keyboard.
class TogetherSlow : public testing::Test {
protected:
    /// A window of the game, placed side by side with the other on the display.
    struct Player {
        Player(TogetherSlow& test, std::string name, int index)
            : left(index * kWidth), game({"env", "--chdir=/", BuiltPath("bin/drennholt"), "--profile",
                                          Arrange(profile, name), "--server", test.server},
                                         {"DISPLAY=" + test.display, "WAYLAND_DISPLAY", "ALSOFT_DRIVERS=none",
                                          "ASAN_OPTIONS=detect_leaks=0"}) {}

        /// Someone who has signed for a name and done the first shift before.
        static std::string Arrange(const TempFolder& profile, const std::string& name) {
            std::ofstream(profile / "preferences.json")
                << R"({"ChoosenName": 1, "PlayerName": ")" << name << R"(", "Tutorial": 1})";
            return profile.path;
        }

        int left;
        TempFolder profile;
        ChildProcess game;
        std::string window;
    };

    std::string Xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess xdotool(arguments, {"DISPLAY=" + display});
        EXPECT_EQ(xdotool.WaitForExit(), 0) << xdotool.Output();
        return Trim(xdotool.Output());
    }

    /// As a hand on the mouse does it: there, and a press that lasts a moment.
    void Click(const Player& player, int x, int y) const {
        Xdotool({"windowfocus", player.window});
        Xdotool({"mousemove", std::to_string(player.left + x), std::to_string(y)});
        Pause(0.2);
        Xdotool({"mousedown", "1"});
        Pause(0.1);
        Xdotool({"mouseup", "1"});
        Pause(1);
    }

    void Hold(const Player& player, const std::string& key, double seconds) const {
        Xdotool({"windowfocus", player.window});
        Xdotool({"keydown", key});
        Pause(seconds);
        Xdotool({"keyup", key});
    }

    static void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    Screen Look() const { return Screen::Grab(display); }

    /// The stamina bar of the lab's HUD stands in the top left corner.
    bool InLab(const Player& player) const {
        const Screen screen = Look();
        for (int x = 100; x <= 250; x += 50)
            if (const Screen::Pixel pixel = screen.At(player.left + x, 83);
                pixel.r < 200 || pixel.g < 130 || pixel.b > 100)
                return false;
        return true;
    }

    /// Until what the window shows has settled: on a slow machine a turn goes on for a while after the mouse
    /// has stopped.
    void WaitUntilStill(const Player& player) const {
        const double start = MonotonicSeconds();
        for (Screen before = Look(); MonotonicSeconds() - start < 60;) {
            Pause(0.8);
            Screen after = Look();
            if (Changed(before, after, player.left) < 1000)
                return;
            before = std::move(after);
        }
    }

    /// What the watcher's window shows change while the mover holds the key, against what it shows change
    /// while nobody moves: the quietest of a few looks, as something else in the lab may change the picture
    /// for a moment.
    std::pair<int, int> Watch(const Player& watcher, const Player& mover, const std::string& key) const {
        WaitUntilStill(watcher);
        Screen before = Look();
        int still = std::numeric_limits<int>::max();
        for (int look = 0; look < 3 && still >= 1000; ++look) {
            Pause(0.8);
            Screen after = Look();
            still = std::min(still, Changed(before, after, watcher.left));
            before = std::move(after);
        }
        Hold(mover, key, 0.8);
        Pause(0.5);
        return {Changed(before, Look(), watcher.left), still};
    }

    VirtualDisplay screen{2 * kWidth, kHeight + 48};
    const std::string display = screen.Name();
    ChildProcess relay{{BuiltPath("bin/drennholt-server"), "--listen", "127.0.0.1", "--port", "0"}};
    std::string server;
};

TEST_F(TogetherSlow, TwoWindowsMeetInOneLabAndSeeEachOtherMove) {
    ASSERT_TRUE(relay.WaitForOutput("(UDP)")) << relay.Output();
    const std::string listening = relay.Output();
    const std::size_t at = listening.find("127.0.0.1:");
    server = listening.substr(at, listening.find(' ', at) - at);

    Player ingrid(*this, "Ingrid", 0);
    Player lazlo(*this, "Lazlo", 1);
    for (Player* player : {&ingrid, &lazlo}) {
        // The menu asks for a rating once it has been up a while.
        ASSERT_TRUE(player->game.WaitForOutput("ShowingPopup", 180)) << player->game.Output();
        const std::string windows = Xdotool({"search", "--sync", "--pid", std::to_string(player->game.Id())});
        player->window = windows.substr(windows.rfind('\n') + 1);
        Xdotool({"windowmove", player->window, std::to_string(player->left), "0"});
    }

    // Ingrid opens a room; Lazlo finds it in the list and joins; she starts the shift.
    Click(ingrid, 194, 326);
    Click(ingrid, 914, 544);
    Click(ingrid, 640, 242);
    Xdotool({"type", "--delay", "60", "Night shift"});
    Click(ingrid, 640, 544);
    ASSERT_TRUE(relay.WaitForOutput(R"(Room "Night shift" opened)", 30)) << relay.Output();
    Click(lazlo, 194, 326);
    Pause(3);
    Click(lazlo, 620, 326);
    Pause(3);
    Click(ingrid, 522, 544);
    for (const Player* player : {&ingrid, &lazlo}) {
        const double start = MonotonicSeconds();
        while (!InLab(*player) && MonotonicSeconds() - start < 120)
            Pause(1);
        EXPECT_TRUE(InLab(*player)) << player->game.Output();
    }

    // Both stand where the lab lets them in, facing its portal: Ingrid steps back, and Lazlo turns round.
    Hold(ingrid, "s", 1.5);
    Xdotool({"windowfocus", lazlo.window});
    Xdotool({"mousemove", std::to_string(lazlo.left + kWidth / 2), std::to_string(kHeight / 2)});
    for (int step = 0; step < 40; ++step)
        Xdotool({"mousemove_relative", "--", "40", "0"});
    Pause(1);

    const auto [lazloSeen, ingridStill] = Watch(ingrid, lazlo, "a");
    EXPECT_GT(lazloSeen, 3 * ingridStill + 1000) << "Ingrid's window, as Lazlo walks";
    const auto [ingridSeen, lazloStill] = Watch(lazlo, ingrid, "d");
    EXPECT_GT(ingridSeen, 3 * lazloStill + 1000) << "Lazlo's window, as Ingrid walks";

    for (Player* player : {&ingrid, &lazlo}) {
        player->game.Send(SIGTERM);
        EXPECT_EQ(player->game.WaitForExit(), 0) << player->game.Output();
        EXPECT_THAT(player->game.Output(), Not(HasSubstr(" error "))) << player->game.Output();
    }
    EXPECT_TRUE(relay.WaitForOutput(R"(Room "Night shift" closed)", 30)) << relay.Output();
}

} // namespace
} // namespace drennholt
