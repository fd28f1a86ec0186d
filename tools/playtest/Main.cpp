/*
 * Builds a command line that plays and pictures the game without a window: a command that writes
 * sounds, one that tours the stops, one for each scenario, and one that sweeps a scenario over
 * many seeds. Registering comes first and only binds options to variables; nothing plays until
 * RunCommand, at the end, parses the arguments and runs the chosen handler. The option checks have
 * passed by then, so the handlers convert texts without testing them again. What an option writes
 * into must outlive the parse, which main's locals do by themselves and AddScenario's do through
 * shared pointers.
 */
#include "engine/core/CommandLine.h"
#include "engine/core/EnumNames.h"
#include "game/run/RoomLevel.h"
#include "net/transport/ServerAddress.h"
#include "platform/cloud/CloudUrl.h"
#include "playtest/Scenario.h"
#include "playtest/Sounds.h"
#include "playtest/Sweep.h"
#include "playtest/Tour.h"

#include <regex>

using namespace drennholt;

namespace {

// Walks RoomLevel up from zero and stops at the first value without an id, so the levels must be
// numbered without a gap: --level would refuse an id that came after an empty one.
std::vector<std::string> LevelIds() {
    std::vector<std::string> ids;
    for (int level = 0; !GetCompanyContractLevelId(static_cast<RoomLevel>(level)).empty(); ++level)
        ids.emplace_back(GetCompanyContractLevelId(static_cast<RoomLevel>(level)));
    return ids;
}

/// Its last line is one JSON object with what came of it, and it fails unless that says "ok".
void AddScenario(CommandLine& commandLine, const Scenario& scenario) {
    // The command line holds on to what its options write into.
    const auto settings = std::make_shared<ScenarioSettings>();
    // Kept as text until the command runs. Empty means that --now was not given, and settings->now
    // then keeps its own default.
    const auto now = std::make_shared<std::string>();
    // Captured by value: the copied scenario does not depend on the list that main loops over, and
    // the two pointers live on after this function returns.
    CLI::App& command = commandLine.AddCommand(scenario.name, scenario.about, [=] {
        // The check on --now has put the same text through the same parser, so the result holds a
        // value.
        if (!now->empty())
            settings->now = *ParseIso8601(*now);
        return PlayScenario(scenario.name, *settings);
    });
    command.add_option("--seed", settings->seed, "For the devices' chance and the line's; 1 by default");
    const int fewest = scenario.fewestPlayers;
    const int most = scenario.mostPlayers;
    settings->players = fewest;
    command
        .add_option("--players", settings->players,
                    fewest == most
                        ? fmt::format("{} only", most)
                        : fmt::format("From {} to {}; {} by default", fewest, most, settings->players))
        ->check([name = scenario.name, fewest, most](const std::string& text) {
            // atoi stops at the first stray character, so the number is written out again and
            // compared: "3x" and "03" both give 3, but neither equals "3", and both are refused.
            const int players = std::atoi(text.c_str());
            if (players >= fewest && players <= most && text == std::to_string(players))
                return std::string();
            if (fewest == most)
                return fmt::format("{} is played by {} player{} only, not {}", name, most,
                                   most == 1 ? "" : "s", text);
            return fmt::format("{} is played by {} to {} players, not {}", name, fewest, most, text);
        });
    command.add_option("--level", settings->level, "A contract level id; level_0 by default")
        ->check(CLI::IsMember(LevelIds()));
    command.add_option("--rounds", settings->rounds, "How many rounds to play; 1 by default")
        ->check(CLI::PositiveNumber);
    command.add_option("--profile", settings->profile,
                       "A folder below which each player keeps a profile; by default they keep nothing");
    command
        .add_option("--now", *now, "The UTC time at the start, in ISO 8601; 2026-01-05T12:00:00Z by default")
        ->check([](const std::string& text) {
            return ParseIso8601(text) ? std::string() : "not a UTC time in ISO 8601: " + text;
        });
    command.add_option("--latency", settings->latency, "Milliseconds each way; 0 by default")
        ->check(CLI::Range(0.0, 5000.0));
    command.add_option("--loss", settings->loss, "Percent of the messages each way; 0 by default")
        ->check(CLI::Range(0.0, 90.0));
    command.add_option("--shots", settings->shots, "Where a PNG of each player's view is written at the end");
    command
        .add_option("--cloud", settings->cloud,
                    "A running cloud server that keeps each device's profile, in real time; none by default")
        ->type_name("URL")
        ->check([](const std::string& text) {
            // Parsed only to see whether it throws, so that a bad address is reported before play
            // starts. The exception's text becomes the message; an empty string tells CLI11 that
            // the value is accepted.
            try {
                CloudUrl::Parse(text);
                return std::string();
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
        });
    command
        .add_option("--server", settings->server,
                    "A running drennholt-server to play on, in real time; by default an in-memory one, on "
                    "virtual time")
        ->type_name("HOST:PORT")
        ->check([](const std::string& text) {
            try {
                ServerAddress::Parse(text);
                return std::string();
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
        });
}

} // namespace

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt-playtest", "Plays Drennholt Company without a window.");

    Path soundFolder;
    std::vector<std::string> soundNames;
    CLI::App& sounds = commandLine.AddCommand("sounds", "Writes sound recipes as WAV files", [&] {
        WriteSounds(soundFolder, soundNames);
        return 0;
    });
    sounds.add_option("--out", soundFolder, "The folder to write into")->required();
    sounds.add_option("names", soundNames, "The recipes; all of them by default");

    TourSettings tourSettings;
    // The options write into these copies, which start from the tour's own defaults; a flag left
    // out hands the same value back in the handler.
    std::pair size(tourSettings.width, tourSettings.height);
    std::string quality(EnumName(tourSettings.quality));
    CLI::App& tour = commandLine.AddCommand("tour", "Writes a PNG of every place, model and screen", [&] {
        std::tie(tourSettings.width, tourSettings.height) = size;
        tourSettings.quality = *ParseEnum<Quality>(quality);
        TakeTour(tourSettings);
        return 0;
    });
    tour.add_option("--shots", tourSettings.folder, "The folder to write into")->required();
    tour.add_option("--only", tourSettings.only, "Only the stops with this in their names");
    tour.add_option("--size", size, "In pixels; 1280x720 by default")
        ->type_name("WxH")
        ->delimiter('x')
        ->check(CLI::Range(16, 8192));
    tour.add_option("--quality", quality, "High by default")->check(CLI::IsMember({"Low", "High"}));
    tour.add_option("--language", tourSettings.language, "A language's code or name: en, es, tr");

    for (const Scenario& scenario : Scenarios())
        AddScenario(commandLine, scenario);

    SweepSettings sweepSettings;
    std::string seeds;
    // AddCommand returns the command only after it has taken the handler, and the handler needs
    // the command. It therefore refers to this pointer, which is filled in below, before anything
    // is parsed.
    CLI::App* sweepCommand = nullptr;
    CLI::App& sweep = commandLine.AddCommand(
        "sweep", "Plays a scenario once for each of many seeds, a few at a time, and names those that fail",
        [&] {
            // A lone seed has no dash, so substr takes the whole text and 7 is both first and
            // last. In 3-10 the dash is at 1, which gives 3 and 10.
            const auto dash = seeds.find('-');
            sweepSettings.firstSeed = std::stoull(seeds.substr(0, dash));
            sweepSettings.lastSeed =
                dash == std::string::npos ? sweepSettings.firstSeed : std::stoull(seeds.substr(dash + 1));
            sweepSettings.flags = sweepCommand->remaining();
            return Sweep(sweepSettings);
        });
    std::vector<std::string> scenarioNames;
    for (const Scenario& scenario : Scenarios())
        scenarioNames.push_back(scenario.name);
    sweep.add_option("scenario", sweepSettings.scenario, "The scenario to play")
        ->required()
        ->check(CLI::IsMember(scenarioNames));
    sweep.add_option("--seeds", seeds, "The seeds, A-B, both played")
        ->required()
        ->check([](const std::string& text) {
            // The whole text has to match, so 7 and 3-10 pass, while 3- and -3 do not; stoull is
            // then given digits only.
            static const std::regex form(R"(\d+(-\d+)?)");
            return std::regex_match(text, form) ? std::string() : "not a range of seeds A-B: " + text;
        });
    sweep.add_option("--jobs", sweepSettings.jobs, "How many seeds play at once; 4 by default")
        ->check(CLI::Range(1, 64));
    sweep.add_option("--timeout", sweepSettings.timeout, "Seconds one seed may take; 900 by default")
        ->check(CLI::PositiveNumber);
    // CLI11 would otherwise refuse flags that sweep does not define, and remaining() would have
    // none to pass on, such as --players or --loss.
    sweep.allow_extras();
    sweepCommand = &sweep;
    sweep.footer("Any other flag is the scenario's own, and each seed is played with it.");

    return commandLine.RunCommand(argc, argv);
}
