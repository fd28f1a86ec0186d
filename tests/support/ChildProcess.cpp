/*
 * Runs a command as a child process, collects what it prints in a file and reports how it ended.
 * The constructor prepares everything before the fork, and the child then just redirects its
 * output and becomes the command. All waiting is polling with a time limit, and the exit code,
 * once known, is kept and guards the later calls. The destructor ends a child that is still
 * running, so none outlives its object.
 */
#include "support/ChildProcess.h"

#include "engine/core/Utc.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

namespace drennholt {

namespace {

// The condition is tested before the clock, so a timeout of 0 still looks once.
template <class Condition>
bool Poll(double timeout, Condition condition) {
    const double deadline = MonotonicSeconds() + timeout;
    while (!condition()) {
        if (MonotonicSeconds() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// env(1) does the searching and the setting, which are not safe to do ourselves after a fork.
std::vector<std::string> ThroughEnv(const std::vector<std::string>& command,
                                    const std::vector<std::string>& environment) {
    std::vector<std::string> words = {"/usr/bin/env"};
    for (const std::string& entry : environment) {
        // An entry without "=" names a variable to remove. Options must precede assignments for
        // env, so they go in right behind its path: "A=1" and "B" give "/usr/bin/env --unset=B
        // A=1" and then the command.
        if (entry.find('=') == std::string::npos)
            words.insert(words.begin() + 1, "--unset=" + entry);
        else
            words.push_back(entry);
    }
    words.insert(words.end(), command.begin(), command.end());
    return words;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> words = ThroughEnv(command, environment);
    // These pointers lead into the words, which must stay unchanged until the exec.
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const Path outputFile = folder / "output";

    id = fork();
    if (id < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (id == 0) {
        // The kernel kills the child when the thread that started it ends, so a test program that
        // dies leaves nothing running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The descriptor itself closes at the exec, while the two copies made below stay open, and
        // both streams share one file.
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // Asked nicely first, so that it can clear away its sockets and lock files.
    Send(SIGTERM);
    if (!WaitForExit(2)) {
        Send(SIGKILL);
        WaitForExit();
    }
}

void ChildProcess::Send(int signal) const {
    // Once the child has been reaped, its id may belong to another process, which must not get the
    // signal.
    if (!exitCode)
        kill(id, signal);
}

std::optional<int> ChildProcess::WaitForExit(double timeout) {
    int status = 0;
    // A child can be reaped just once, so later calls return the stored code. A timeout leaves it
    // empty. Death by SIGKILL (9) gives 137.
    if (!exitCode && Poll(timeout, [&] { return waitpid(id, &status, WNOHANG) == id; }))
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode;
}

std::string ChildProcess::Output() const {
    return ReadFile(folder / "output").value_or("");
}

bool ChildProcess::WaitForOutput(std::string_view text, double timeout) {
    const auto printed = [&] { return Output().find(text) != std::string::npos; };
    // A child that has ended will print no more, so there is no point in waiting out the time.
    Poll(timeout, [&] { return printed() || WaitForExit(0); });
    // Looks again, because the text may have been printed between the last look and the exit.
    return printed();
}

} // namespace drennholt
