/*
 * Runs the built programs as child processes and judges them by their exit codes, their output and
 * the files they leave. The game runs against a virtual display, while the playtest and the server
 * are driven by flags alone. Playtest scenarios end in a verdict line, which `Verdict` cuts out
 * for the tests to search as text. Temporary folders are declared before the processes that use
 * them, so the processes are destroyed first.
 */
#include "engine/core/Assets.h"
#include "engine/core/Program.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <csignal>

namespace drennholt {
namespace {

using testing::HasSubstr;

TEST(Programs, AnswerHelpAndVersionAndRefuseAWrongFlag) {
    for (const std::string name :
         {"drennholt", "drennholt-bench", "drennholt-playtest", "drennholt-server"}) {
        // A wrong flag has to be named in the output and to end in 2, which sets it apart from the
        // 1 of a game that cannot start.
        const std::tuple<std::string, int, std::string> cases[] = {
            {"--help", 0, "Usage:"},
            {"--version", 0, name + " " + std::string(Version())},
            {"--nonsense", 2, "--nonsense"},
        };
        for (const auto& [flag, exitCode, text] : cases) {
            ChildProcess program({BuiltPath("bin/" + name), flag});
            EXPECT_EQ(program.WaitForExit(), exitCode) << name << " " << flag;
            EXPECT_THAT(program.Output(), HasSubstr(text));
        }
    }
}

// The framework builds a new fixture for each test, so tests share no profile, but games started
// within one test do.
class GameTest : public testing::Test {
protected:
    ChildProcess Start(std::vector<std::string> settings) const {
        return StartGame(profile.path, std::move(settings));
    }

    TempFolder profile;
};

TEST_F(GameTest, WithoutADisplayOrAWorkingGlDriverItPointsToThePlaytest) {
    // The second case uses this display, which leaves the driver path as the thing that fails
    // there.
    VirtualDisplay display;
    // A driver that cannot be loaded fails inside GLX, where Xlib would end the game without a word of ours.
    const std::vector<std::string> cases[] = {
        {"DISPLAY"},
        {"DISPLAY=" + display.Name(), "LIBGL_DRIVERS_PATH=/nowhere"},
    };
    for (const auto& settings : cases) {
        ChildProcess game = Start(settings);
        EXPECT_EQ(game.WaitForExit(), 1) << settings.back();
        EXPECT_THAT(game.Output(), HasSubstr("./run playtest")) << game.Output();
    }
}

TEST_F(GameTest, RunsSilentlyKeepsOthersOutOfItsProfileAndSavesWhenStopped) {
    VirtualDisplay display;
    for (const int signal : {SIGTERM, SIGINT}) {
        // Otherwise the second round could find the file that the first one left, and pass without
        // a save of its own.
        remove(profile / "preferences.json");
        ChildProcess game = Start({"DISPLAY=" + display.Name()});
        // By now the installation's id has been written, and its save is still waiting for a quiet moment.
        ASSERT_TRUE(game.WaitForOutput("Crashlytics ready", 120)) << game.Output();

        // Uses the same profile while the first game still runs, and so must be turned away.
        ChildProcess second = Start({"DISPLAY=" + display.Name()});
        EXPECT_EQ(second.WaitForExit(), 1);
        EXPECT_THAT(second.Output(), HasSubstr("in use by another running copy"));

        game.Send(signal);
        EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
        EXPECT_THAT(game.Output(), HasSubstr("the game will be silent"));
        // The spaces keep longer words such as "errors" from matching.
        EXPECT_THAT(game.Output(), Not(HasSubstr(" error ")));
        // A missing file reads as an empty text, so it fails the match instead of throwing.
        EXPECT_THAT(ReadFile(profile / "preferences.json").value_or(""),
                    HasSubstr("CrashlyticsInstallationId"));
    }
}

TEST(Tour, WritesAPictureOfAPlace) {
    const TempFolder shots;
    // Turning leak detection off matters in a build with AddressSanitizer, where a reported leak
    // would change the exit code checked below.
    ChildProcess tour(
        {BuiltPath("bin/drennholt-playtest"), "tour", "--shots", shots.path, "--only", "lab-computer"},
        {"ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(tour.WaitForExit(300), 0) << tour.Output();
    EXPECT_TRUE(exists(shots / "place-lab-computer.png"));
}

/// A scenario's last line, which is its verdict.
std::string Verdict(const ChildProcess& program) {
    std::string output = program.Output();
    // The final newline has to go first, or `rfind` would stop at it and leave an empty line:
    // "a\nb\n" gives "b". For a single line `rfind` finds nothing, and adding 1 to `npos` wraps to
    // 0, which keeps the whole text.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output.substr(output.rfind('\n') + 1);
}

TEST(Playtest, TheSameSeedPlaysTheSameGameAndEachPlayerKeepsAProfile) {
    // The lab alone, and a whole quota cycle through the level, the sale and the end of the game.
    const std::pair<std::string, std::string> scenarios[] = {
        {"lab", R"("rounds": 0, "quotas_met": 0)"},
        {"quota", R"("rounds": 1, "quotas_met": 1)"},
    };
    for (const auto& [scenario, counts] : scenarios) {
        std::vector<std::string> hashes;
        for (int run = 0; run < 2; ++run) {
            // A new folder for each run keeps the first run's profiles from influencing the
            // second.
            const TempFolder profiles;
            ChildProcess playtest({BuiltPath("bin/drennholt-playtest"), scenario, "--players", "2",
                                   "--latency", "150", "--loss", "5", "--seed", "4", "--profile",
                                   profiles.path},
                                  {"ASAN_OPTIONS=detect_leaks=0"});
            // A failed `ASSERT` leaves the test at once, so the comparison after the loop can
            // count on two hashes.
            ASSERT_EQ(playtest.WaitForExit(300), 0) << playtest.Output();
            const std::string verdict = Verdict(playtest);
            EXPECT_THAT(verdict, HasSubstr(R"("ok": true, "errors": 0)"));
            EXPECT_THAT(verdict, HasSubstr(counts));
            EXPECT_THAT(verdict, HasSubstr(R"("peers_agree": true)"));
            // Runs to the end of the line, so whatever follows the hash must agree too. If the
            // name is absent, `substr` throws and the test fails.
            hashes.push_back(verdict.substr(verdict.find("state_hash")));
            for (const char* player : {"player-1", "player-2"})
                EXPECT_TRUE(exists(profiles / player / "preferences.json")) << scenario << " " << player;
        }
        EXPECT_EQ(hashes[0], hashes[1]) << scenario;
    }
}

TEST(PlaytestSlow, IdlesOnARealCloudInRealTime) {
    const TempFolder data;
    // Port 0 lets the system pick free ports, so the test does not collide with another server.
    ChildProcess server({BuiltPath("bin/drennholt-server"), "--listen", "127.0.0.1", "--port", "0",
                         "--cloud-port", "0", "--data", data.path.string()});
    // The server logs its cloud address before the line with "(UDP)", so once that line is seen
    // the address is in the output as well.
    ASSERT_TRUE(server.WaitForOutput("(UDP)")) << server.Output();
    const std::string output = server.Output();
    const std::size_t from = output.find("http://");
    const std::string url = output.substr(from, output.find(' ', from) - from);

    const TempFolder profiles;
    ChildProcess playtest(
        {BuiltPath("bin/drennholt-playtest"), "idle", "--cloud", url, "--profile", profiles.path},
        {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(playtest.WaitForExit(120), 0) << playtest.Output();
    EXPECT_THAT(Verdict(playtest), HasSubstr(R"("ok": true, "errors": 0)"));
    // It signed in, and the seconds were the wall clock's.
    EXPECT_TRUE(exists(profiles / "player-1" / "account"));
    const std::string verdict = Verdict(playtest);
    // The name has 12 characters, and the quote, colon and space after it make 15, which lands on
    // the number. `stod` stops where the number ends.
    EXPECT_GE(std::stod(verdict.substr(verdict.find("wall_seconds") + 15)), 10);
}

TEST(Playtest, RefusesWhatItCannotPlay) {
    const std::vector<std::string> cases[] = {
        {"lab", "--players", "5"},
        {"lab", "--now", "yesterday"},
        {"lab", "--level", "level_99"},
        {"idle", "--cloud", "ftp://example.org"},
        {"nothing"},
    };
    // Copied by value, since the cases are const and the program's path has to go in front.
    for (std::vector<std::string> arguments : cases) {
        arguments.insert(arguments.begin(), BuiltPath("bin/drennholt-playtest"));
        ChildProcess playtest(arguments);
        EXPECT_EQ(playtest.WaitForExit(), 2) << fmt::format("{}", fmt::join(arguments, " "));
    }
}

} // namespace
} // namespace drennholt
