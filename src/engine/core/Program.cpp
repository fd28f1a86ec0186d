/*
 * Answers questions about the process: its version, its data folder and whether it was asked to
 * stop. Once `CatchStopSignals` has run, a signal sets `stopRequested`, which stays set and which
 * the program must poll.
 */
#include "engine/core/Program.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace drennholt {

namespace {

std::atomic<bool> stopRequested = false;

Path FolderFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

} // namespace

std::string_view Version() {
    return DRENNHOLT_VERSION;
}

Path DefaultProfileFolder() {
    const Path data = FolderFromEnvironment("XDG_DATA_HOME");
    return (data.is_absolute() ? data : FolderFromEnvironment("HOME") / ".local/share") / "drennholt";
}

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = [](int) { stopRequested = true; };
    // Restartable system calls resume after the signal rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool StopRequested() {
    return stopRequested;
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace drennholt
