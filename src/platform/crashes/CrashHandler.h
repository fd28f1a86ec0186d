#pragma once

#include "engine/scene/Device.h"
#include "platform/crashes/CrashContext.h"

#include <csignal>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace drennholt {

/// While it lives, a fatal signal or an uncaught exception on any thread writes a report with the device's
/// keys and breadcrumbs and a stack trace, and then ends the process as it would have ended anyway.
/// A process has at most one, made by its main function; a stack overflow is caught on that thread only.
class CrashHandler {
public:
    explicit CrashHandler(Device& device);
    CrashHandler(const CrashHandler&) = delete;
    ~CrashHandler();

private:
    static void OnSignal(int signal, siginfo_t* info, void* machineState);
    [[noreturn]] static void OnTerminate();

    /// The trace leaves out the frames above `crashSite`, which are the handler's own.
    void Report(std::string_view cause, bool fatal, const void* crashSite) const;
    bool WriteNamedTrace(const ReportFile& report, std::span<void* const> frames) const;

    std::shared_ptr<const CrashContext> context;
    std::string folder;
    std::string traceProgram;

    std::vector<char> signalStack;
    stack_t previousStack{};
    std::vector<struct sigaction> previousActions;
    std::terminate_handler previousTerminate = nullptr;
};

} // namespace drennholt
