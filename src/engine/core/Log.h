#pragma once

#include "engine/core/Signal.h"

#include <fmt/core.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace drennholt {

enum class LogLevel { Debug, Info, Warning, Error, Silent };

struct LogSettings {
    LogLevel terminalLevel = LogLevel::Info;
    /// Gets `Info` and above, or whatever more the terminal gets. Empty for no file.
    std::filesystem::path file;
    /// At this size the file becomes "<name>.1.<extension>" and a new one begins.
    std::size_t maxFileBytes = 1 << 20;
};

/// Where one device's, or the server's, lines go. It belongs to one thread. A line that keeps coming is
/// written a few times and then only counted.
class Log {
public:
    explicit Log(const LogSettings& settings = {});
    ~Log();

    /// The log of the innermost `Scope` on this thread; outside any, one that writes to the terminal.
    static Log& Current();

    class Scope {
    public:
        explicit Scope(Log& log);
        Scope(const Scope&) = delete;
        ~Scope();

    private:
        Log* previous;
    };

    void Write(LogLevel level, std::string_view text);
    int ErrorCount() const { return errorCount; }

    /// Raised for every line, collapsed or not, whatever its level.
    Signal<LogLevel, std::string_view> written;

private:
    struct Output;
    std::unique_ptr<Output> output;
    int errorCount = 0;
};

void LogFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    LogFormatted(LogLevel::Debug, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
    LogFormatted(LogLevel::Info, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    LogFormatted(LogLevel::Warning, format, fmt::make_format_args(args...));
}
/// For a fault of ours or of our assets: tests and playtests fail on one that they did not expect.
template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    LogFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
}

} // namespace drennholt
