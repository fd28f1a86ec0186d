#include "platform/crashes/CrashHandler.h"

#include "engine/core/Assets.h"
#include "platform/crashes/CrashReporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// From a signal on, the heap may be broken and any lock may be held for good. So nothing here allocates or
// locks, and the one job that must, finding names for addresses, is left to a fresh process.

namespace drennholt {

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr std::size_t kSignalStackBytes = 256 << 10;
constexpr int kMaxFrames = 64;
constexpr unsigned kTraceTimeoutSeconds = 30;

using Cause = FixedText<1024>;

// Signals belong to the process, and so must these.
std::atomic<const CrashHandler*> installed = nullptr;
std::atomic<pid_t> reportingThread = 0;

/// True for the first crash only. Another thread that crashes meanwhile waits here for the process to end.
bool BeginReport() {
    pid_t reporter = 0;
    if (reportingThread.compare_exchange_strong(reporter, gettid()))
        return true;
    while (reporter != gettid())
        pause();
    return false;
}

const void* InterruptedInstruction([[maybe_unused]] const ucontext_t& state) {
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(state.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(state.uc_mcontext.pc);
#else
    return nullptr;
#endif
}

Cause DescribeSignal(const siginfo_t& info) {
    Cause cause("SIG");
    cause << sigabbrev_np(info.si_signo) << " (" << sigdescr_np(info.si_signo) << ")";
    const bool raisedByProcessor = info.si_code > 0;
    if (raisedByProcessor)
        (cause << " at 0x").AppendNumber(reinterpret_cast<std::uintptr_t>(info.si_addr), 16);
    return cause;
}

Cause DescribeUncaughtException() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return Cause("std::terminate without an exception");

    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, nullptr);
    Cause cause("uncaught ");
    cause << (name ? name : type->name());
    std::free(name);
    try {
        throw;
    } catch (const std::exception& error) {
        return cause << ": " << error.what();
    } catch (...) {
        return cause;
    }
}

void Tell(std::string_view text) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

} // namespace

CrashHandler::CrashHandler(Device& device)
    : context(device.Get<CrashReporter>().context), folder(device.Get<CrashReporter>().folder),
      traceProgram(BuiltPath("libexec/drennholt-trace")), signalStack(kSignalStackBytes),
      previousActions(kFatalSignals.size()) {
    if (const CrashHandler* none = nullptr; !installed.compare_exchange_strong(none, this))
        throw std::logic_error("A process has only one crash handler.");

    // The first trace loads the unwinder, which allocates.
    void* frame = nullptr;
    backtrace(&frame, 1);

    // After an overflow the thread's own stack has no room for a handler.
    const stack_t stack{.ss_sp = signalStack.data(), .ss_size = signalStack.size()};
    sigaltstack(&stack, &previousStack);

    struct sigaction action{};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &action, &previousActions[index]);
    previousTerminate = std::set_terminate(OnTerminate);
}

CrashHandler::~CrashHandler() {
    std::set_terminate(previousTerminate);
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &previousActions[index], nullptr);
    sigaltstack(&previousStack, nullptr);
    installed = nullptr;
}

void CrashHandler::OnSignal(int signal, siginfo_t* info, void* machineState) {
    if (const CrashHandler* handler = installed; handler && BeginReport())
        handler->Report(DescribeSignal(*info).View(), true,
                        InterruptedInstruction(*static_cast<const ucontext_t*>(machineState)));

    // It arrives as this returns, and gives the exit status and the core dump that it would have without us.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void CrashHandler::OnTerminate() {
    // Nothing has been unwound when no handler was found, so the trace still shows who threw.
    if (const CrashHandler* handler = installed; handler && BeginReport())
        handler->Report(DescribeUncaughtException().View(), handler->context->uncaughtExceptionsAreFatal,
                        __builtin_return_address(0));
    std::abort();
}

void CrashHandler::Report(std::string_view cause, bool fatal, const void* crashSite) const {
    Tell("The game has crashed: ");
    Tell(cause);
    Tell("\n");
    if (!context->collectionEnabled)
        return;
    const ReportFile report(folder, "crash");
    if (!report.IsOpen())
        return;
    context->WriteTo(report, cause, fatal);

    // Last, because walking a broken stack may be the end of us.
    report << "\nStack trace, innermost first:\n";
    std::array<void*, kMaxFrames> buffer{};
    std::span frames(buffer.data(), backtrace(buffer.data(), kMaxFrames));
    if (const auto site = std::ranges::find(frames, crashSite); site != frames.end())
        frames = {site, frames.end()};
    if (!WriteNamedTrace(report, frames))
        backtrace_symbols_fd(frames.data(), static_cast<int>(frames.size()), report.Descriptor());

    Tell("There is a report in ");
    Tell(report.Name());
    Tell("\n");
}

bool CrashHandler::WriteNamedTrace(const ReportFile& report, std::span<void* const> frames) const {
    std::array<FixedText<16>, kMaxFrames> addresses;
    std::array<const char*, kMaxFrames + 2> arguments{traceProgram.c_str()};
    for (std::size_t index = 0; index < frames.size(); ++index)
        arguments[index + 1] =
            addresses[index].AppendNumber(reinterpret_cast<std::uintptr_t>(frames[index]), 16).CString();

    // Plain `fork` would wait for the allocator's locks.
    const pid_t child = _Fork();
    if (child == 0) {
        dup2(report.Descriptor(), STDOUT_FILENO);
        alarm(kTraceTimeoutSeconds);
        execv(traceProgram.c_str(), const_cast<char* const*>(arguments.data()));
        _exit(EXIT_FAILURE);
    }

    int status = -1;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status == 0;
}

} // namespace drennholt
