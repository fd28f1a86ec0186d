/*
 * Starts the server as a child process and reads from its output where the cloud saves are.
 */
#pragma once

#include "engine/core/Assets.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <stdexcept>

namespace drennholt {

/// The real drennholt-server, keeping cloud saves on a free port of this machine.
class CloudServerProcess : public ChildProcess {
public:
    explicit CloudServerProcess(std::vector<std::string> flags, const std::string& database = {})
        : ChildProcess(Command(std::move(flags)), {"DRENNHOLT_DATABASE=" + database}) {}

    /// Waits until it listens.
    std::string Url() {
        constexpr std::string_view kLead = "Cloud saves are at ";
        // The line with kLead has to be out by the time "(UDP)" appears, since the output is
        // searched just once.
        if (!WaitForOutput("(UDP)"))
            throw std::runtime_error("The server did not start: " + Output());
        const std::string output = Output();
        const std::size_t start = output.find(kLead) + kLead.size();
        // The address runs from the end of kLead to the next space.
        return output.substr(start, output.find(' ', start) - start);
    }

private:
    static std::vector<std::string> Command(std::vector<std::string> flags) {
        // Port 0 lets the system choose a free one, unless the caller has named a port.
        if (std::ranges::find(flags, "--cloud-port") == flags.end())
            flags.insert(flags.end(), {"--cloud-port", "0"});
        // Goes in front of the caller's flags, because a command starts with its program.
        flags.insert(flags.begin(),
                     {BuiltPath("bin/drennholt-server"), "--listen", "127.0.0.1", "--port", "0"});
        return flags;
    }
};

} // namespace drennholt
