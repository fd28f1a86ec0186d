/*
 * Plays one scenario with a range of seeds, each in a process of its own, and reports which seeds
 * failed and why. A single thread launches children up to the allowed number, polls them, kills
 * those that run over the time limit, and judges each once it has been reaped. The children's
 * output goes through files in a temporary folder: those of a passing seed are deleted at once,
 * and those of a failing seed are kept for reading afterwards.
 */
#include "playtest/Sweep.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace drennholt {

namespace {

using Clock = std::chrono::steady_clock;

// One child process, from its launch until it is reaped. The start time is what the limit is
// measured from, and the two files take its standard output and standard error.
struct Play {
    std::uint64_t seed = 0;
    pid_t pid = -1;
    Clock::time_point start;
    std::filesystem::path out;
    std::filesystem::path err;
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A newline at the end adds no empty line, so "a\nb\n" gives "a" and "b", while an empty line in
// the middle is kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

/// The first line that a device logged as an error, passing over those that the scenario meant, or else the
/// first of the scenario's own faults, or else the last line written.
std::string FirstError(const std::string& scenario, const std::string& errors, const std::string& output) {
    const std::vector<std::string> lines = Lines(errors);
    // The mark comes just before the error line that it speaks of.
    std::vector<std::string> meant;
    // Marks are gathered in order, so a mark can excuse only an error that comes after it.
    for (const std::string& line : lines) {
        if (line.starts_with(kExpectedErrorMark)) {
            meant.push_back(line.substr(kExpectedErrorMark.size()));
            continue;
        }
        if (line.find(" error ") == std::string::npos && line.find(" critical ") == std::string::npos)
            continue;
        // The logged line has more in front of the message, so only its end is compared with the
        // marked text.
        const auto expected =
            std::ranges::find_if(meant, [&](const std::string& text) { return line.ends_with(text); });
        if (expected == meant.end())
            return line;
        // A mark excuses one error. If the same message is logged twice after a single mark, the
        // second is returned as the failure.
        meant.erase(expected);
    }
    // With the scenario "store", this finds lines that begin with "store: ".
    const std::string ownFault = scenario + ": ";
    for (const std::string& line : lines)
        if (line.starts_with(ownFault))
            return line;
    const std::vector<std::string> printed = Lines(output);
    if (!printed.empty())
        return printed.back();
    return lines.empty() ? "nothing printed" : lines.back();
}

// Runs this same executable again with other arguments. The first argument is only the name that
// the child sees, as the path to run is given separately.
pid_t Start(const std::vector<std::string>& arguments, const Play& play) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty input, so it cannot wait for the terminal. Its output goes to files
    // rather than pipes, so it cannot stall on a full pipe while the sweep is busy elsewhere.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, play.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, play.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // These pointers lead into the strings of the arguments, which outlive the call. The list has
    // to end with a null pointer.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str())); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The call returns the error number itself instead of setting errno, so the message is made
    // from the returned value.
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error(fmt::format("Could not start a playtest: {}.", std::strerror(failed)));
    return pid;
}

} // namespace

int Sweep(const SweepSettings& settings) {
    if (settings.lastSeed < settings.firstSeed)
        throw std::runtime_error("The seeds run from the first to the last: A-B with A at most B.");
    // The process id in the name keeps sweeps that run at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("drennholt-sweep-{}", getpid());
    std::filesystem::create_directories(folder);

    const auto sweepStart = Clock::now();
    std::vector<Play> running;
    // Being a map, it lists the failing seeds in ascending order in the summary, whatever order
    // they finished in.
    std::map<std::uint64_t, std::string> failures;
    int passed = 0;
    std::uint64_t next = settings.firstSeed;
    const auto launch = [&] {
        Play play{.seed = next++, .start = Clock::now()};
        play.out = folder / fmt::format("{}.out", play.seed);
        play.err = folder / fmt::format("{}.err", play.seed);
        std::vector<std::string> arguments{"drennholt-playtest", settings.scenario, "--seed",
                                           std::to_string(play.seed)};
        arguments.insert(arguments.end(), settings.flags.begin(), settings.flags.end());
        play.pid = Start(arguments, play);
        running.push_back(play);
    };
    // Called only after the child has been reaped, when it can write no more and its files can be
    // read whole.
    const auto finish = [&](const Play& play, int status, bool timedOut) {
        const double seconds = std::chrono::duration<double>(Clock::now() - play.start).count();
        const std::string output = ReadFile(play.out);
        const std::string errors = ReadFile(play.err);
        std::string why;
        // The time limit is looked at first, since such a child was ended by the sweep's own
        // SIGKILL and would otherwise be reported as having died of a signal.
        if (timedOut)
            why = fmt::format("stopped after {:.0f} s, still playing", seconds);
        else if (WIFSIGNALED(status))
            why = fmt::format("died of signal {}: {}", WTERMSIG(status),
                              FirstError(settings.scenario, errors, output));
        else if (WEXITSTATUS(status) != 0)
            why = FirstError(settings.scenario, errors, output);
        if (why.empty()) {
            ++passed;
            std::filesystem::remove(play.out);
            std::filesystem::remove(play.err);
        } else {
            failures[play.seed] = why;
            fmt::print("seed {} failed ({:.0f} s): {}\n", play.seed, seconds, why);
            // Shows the failure at once, even when standard output is buffered to a file, while
            // the other seeds play on.
            std::fflush(stdout);
        }
    };

    // With fewer than one job nothing would be launched, and the loop below would never end.
    const int jobs = std::max(1, settings.jobs);
    // Goes on until every seed has been launched and every child reaped. With seeds 1 to 5 and two
    // jobs, seeds 1 and 2 start together, and seed 3 starts on the pass after either is done.
    while (next <= settings.lastSeed || !running.empty()) {
        while (next <= settings.lastSeed && std::ssize(running) < jobs)
            launch();
        bool reaped = false;
        for (auto play = running.begin(); play != running.end();) {
            int status = 0;
            const bool timedOut =
                Clock::now() - play->start > std::chrono::duration<double>(settings.timeout);
            // A result of 0 means that the child is still running. One that ended by itself just
            // as its time ran out is reaped by this very call, so it is judged by its status in
            // the next branch, which then must not wait for it again.
            if (timedOut && waitpid(play->pid, &status, WNOHANG) == 0) {
                kill(play->pid, SIGKILL);
                // Waits without WNOHANG, so that the killed child is gone and leaves no zombie
                // before its files are read.
                waitpid(play->pid, &status, 0);
                finish(*play, status, true);
            } else if (timedOut || waitpid(play->pid, &status, WNOHANG) == play->pid) {
                finish(*play, status, false);
            } else {
                ++play;
                continue;
            }
            // Erasing gives the next play, so the iterator moves on only in the branch for
            // children still running.
            play = running.erase(play);
            reaped = true;
        }
        // Sleeps only when no child ended in this pass; otherwise a free place is filled straight
        // away.
        if (!reaped)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    const double minutes = std::chrono::duration<double>(Clock::now() - sweepStart).count() / 60;
    // The flags are repeated in the summary, so that it tells how the seeds were played.
    std::string flags;
    for (const std::string& flag : settings.flags)
        flags += " " + flag;
    fmt::print("{} --seeds {}-{}{}: {} passed, {} failed in {:.1f} min", settings.scenario,
               settings.firstSeed, settings.lastSeed, flags, passed, failures.size(), minutes);
    if (!failures.empty()) {
        std::string seeds;
        for (const auto& [seed, why] : failures)
            seeds += fmt::format("{}{}", seeds.empty() ? "" : " ", seed);
        fmt::print("; failing seeds: {}; their output is in {}", seeds, folder.string());
    } else {
        std::filesystem::remove_all(folder);
    }
    fmt::print("\n");
    // The result is 0 only if no seed failed, and 1 however many did.
    return failures.empty() ? 0 : 1;
}

} // namespace drennholt
