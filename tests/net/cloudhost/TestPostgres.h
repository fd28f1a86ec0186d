#pragma once

#include "support/ChildProcess.h"

#include <optional>
#include <string>

namespace drennholt {

/// A real PostgreSQL of the test's own, in a temporary folder and on a Unix socket only. It ends with this
/// object, or with the process. Throws when it cannot be started.
class TestPostgres {
public:
    static constexpr std::string_view kPassword = "moth-jelly-77";

    TestPostgres();
    ~TestPostgres() { Stop(); }

    std::string Address(std::string_view password = kPassword) const;

    /// As abruptly as a crash: the next start has to recover from the log.
    void Stop();
    void Start();

private:
    TempFolder folder;
    std::optional<ChildProcess> server;
};

} // namespace drennholt
