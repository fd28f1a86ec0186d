/*
 * Runs a throwaway PostgreSQL server as a child process and gives tests the address to reach it.
 * The constructor has initdb fill a folder and ends by calling Start, so Address can be used once
 * the object exists. Stop and Start then work on the same data folder, which is why the contents
 * outlast a restart.
 */
#include "TestPostgres.h"

#include <fmt/core.h>
#include <unistd.h>

#include <csignal>

namespace drennholt {

namespace {

/// PostgreSQL refuses to run as root.
constexpr int kNobody = 65534;

bool IsRoot() {
    return geteuid() == 0;
}

/// Debian keeps the server's programs off the PATH.
std::string Program(const std::string& name) {
    // pg_config ends its line with a newline, which must be cut off before the name is joined on.
    // A program not found there is left to the PATH by its bare name.
    ChildProcess config({"pg_config", "--bindir"});
    config.WaitForExit();
    const Path path = Path(config.Output().substr(0, config.Output().find('\n'))) / name;
    return exists(path) ? path.string() : name;
}

std::vector<std::string> Unprivileged(std::vector<std::string> command) {
    // A change of user clears the signal that ends a child with its parent, so it is set again.
    if (IsRoot())
        command.insert(command.begin(),
                       {"setpriv", fmt::format("--reuid={}", kNobody), fmt::format("--regid={}", kNobody),
                        "--clear-groups", "--pdeathsig=QUIT"});
    return command;
}

} // namespace

TestPostgres::TestPostgres() {
    const Path passwordFile = folder / "password";
    WriteFileAtomically(passwordFile, kPassword);
    // When the test is root, initdb runs as kNobody, who must be able to read the password file
    // and to create the data folder.
    for (const Path& path : {folder.path, passwordFile})
        if (IsRoot() && chown(path.c_str(), kNobody, kNobody) != 0)
            throw std::runtime_error("PostgreSQL's folder cannot be given away.");

    ChildProcess initdb(Unprivileged({Program("initdb"), "--pgdata", folder / "data", "--username=drennholt",
                                      "--auth=scram-sha-256", "--pwfile", passwordFile, "--no-locale",
                                      "--encoding=UTF8", "--no-sync"}));
    if (initdb.WaitForExit(300) != 0)
        throw std::runtime_error("initdb failed: " + initdb.Output());
    Start();
}

std::string TestPostgres::Address(std::string_view password) const {
    return fmt::format("postgresql://drennholt:{}@/postgres?host={}", password, folder.path.string());
}

void TestPostgres::Start() {
    server.emplace(Unprivileged(
        {Program("postgres"), "-D", folder / "data", "-k", folder.path, "-c", "listen_addresses="}));
    if (!server->WaitForOutput("ready to accept connections"))
        throw std::runtime_error("PostgreSQL did not start: " + server->Output());
}

void TestPostgres::Stop() {
    if (server) {
        // SIGQUIT makes the server quit without a checkpoint, and the wait keeps a following Start
        // from meeting the old process in the data folder.
        server->Send(SIGQUIT);
        server->WaitForExit();
    }
    server.reset();
}

} // namespace drennholt
