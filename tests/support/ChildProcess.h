#pragma once

#include "engine/core/Files.h"
#include "support/TempFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace drennholt {

/// A real program that a test runs. It is killed, if need be, when this goes or the test's process dies.
class ChildProcess {
public:
    /// The program is looked for on the PATH unless it has a slash. Each entry of `environment` is
    /// "NAME=value" to set a variable or "NAME" to unset one.
    explicit ChildProcess(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    int Id() const { return id; }
    void Send(int signal) const;

    /// The exit code, or 128 plus the signal that ended it. None when it still runs after `timeout` seconds.
    std::optional<int> WaitForExit(double timeout = 60);

    /// All that it has printed so far, on both streams.
    std::string Output() const;
    /// False when it ends, or the time runs out, without having printed `text`.
    [[nodiscard]] bool WaitForOutput(std::string_view text, double timeout = 60);

private:
    TempFolder folder;
    int id = 0;
    std::optional<int> exitCode;
};

} // namespace drennholt
