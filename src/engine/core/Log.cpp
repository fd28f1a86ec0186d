/*
 * Writes a thread's log lines to the terminal and perhaps a file, and collapses lines that keep
 * repeating. `LogFormatted` builds the text for the `Current` log, whose `Write` counts errors,
 * raises `written`, drops what lies below the logger's level and then lets `Output` track repeats.
 * Scopes share `currentLog`, so they must end in reverse order on the thread that opened them.
 */
#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace drennholt {

namespace {

thread_local Log* currentLog = nullptr;

/// Several lines may be repeating at once, each frame in turn.
constexpr std::size_t kLinesRemembered = 16;
constexpr std::int64_t kRepeatsWritten = 3;

spdlog::level::level_enum SinkLevel(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Silent: break;
    }
    return spdlog::level::off;
}

// `count` is the total since the line was remembered; `unreported` is the part that no output has
// shown yet.
struct RecentLine {
    LogLevel level;
    std::string text;
    std::int64_t count = 0;
    std::int64_t unreported = 0;
    std::int64_t nextReport = 100;
};

} // namespace

struct Log::Output {
    spdlog::logger logger{""};
    /// The most recent is last.
    std::vector<RecentLine> recent;

    void Open(spdlog::sink_ptr sink, LogLevel level, const char* pattern) {
        sink->set_level(SinkLevel(level));
        sink->set_pattern(pattern);
        logger.sinks().push_back(std::move(sink));
    }

    RecentLine& Remember(LogLevel level, std::string_view text) {
        const auto found = std::find_if(recent.begin(), recent.end(), [&](const RecentLine& line) {
            return line.level == level && line.text == text;
        });
        if (found != recent.end()) {
            // Moving a repeated line to the back keeps the vector ordered by last use, so the
            // front is the one to evict.
            std::rotate(found, found + 1, recent.end());
            return recent.back();
        }
        // A 17th distinct line evicts the one idle longest. Its pending count is written first,
        // and should it come back, it counts from one again.
        if (recent.size() == kLinesRemembered) {
            ReportRepeats(recent.front());
            recent.erase(recent.begin());
        }
        return recent.emplace_back(RecentLine{level, std::string(text)});
    }

    void ReportRepeats(RecentLine& line) {
        if (line.unreported > 0)
            logger.log(SinkLevel(line.level), "{} ({} more times)", line.text,
                       std::exchange(line.unreported, 0));
    }
};

Log::Log(const LogSettings& settings) : output(std::make_unique<Output>()) {
    // The logger's own level has to be the lower of the two, since a line it refuses reaches
    // neither sink.
    const LogLevel fileLevel = std::min(LogLevel::Info, settings.terminalLevel);
    output->logger.set_level(SinkLevel(fileLevel));
    // The lines just before a crash are the ones that matter.
    output->logger.flush_on(spdlog::level::debug);
    output->Open(std::make_shared<spdlog::sinks::stderr_color_sink_mt>(), settings.terminalLevel,
                 "%T %^%-7l%$ %v");

    if (settings.file.empty())
        return;
    try {
        output->Open(
            std::make_shared<spdlog::sinks::rotating_file_sink_st>(settings.file, settings.maxFileBytes, 1),
            fileLevel, "%Y-%m-%d %T.%e %-7l %v");
    } catch (const spdlog::spdlog_ex& error) {
        Write(LogLevel::Warning, fmt::format("The log goes to the terminal only. {}", error.what()));
    }
}

Log::~Log() {
    // Counts not yet due for a report would otherwise be lost.
    for (RecentLine& line : output->recent)
        output->ReportRepeats(line);
}

Log& Log::Current() {
    if (currentLog)
        return *currentLog;
    thread_local Log terminal;
    return terminal;
}

Log::Scope::Scope(Log& log) : previous(std::exchange(currentLog, &log)) {}
Log::Scope::~Scope() {
    currentLog = previous;
}

void Log::Write(LogLevel level, std::string_view text) {
    errorCount += level == LogLevel::Error;
    written(level, text);
    if (!output->logger.should_log(SinkLevel(level)))
        return;

    // Taken only after `written` was raised, as a handler that writes in turn may shift `recent`
    // and leave an earlier reference dangling.
    RecentLine& line = output->Remember(level, text);
    if (++line.count <= kRepeatsWritten) {
        output->logger.log(SinkLevel(level), "{}", text);
        return;
    }
    ++line.unreported;
    // The first three come out in full. The 100th reports 97 more, the 1000th another 900, and so
    // on tenfold.
    if (line.count == line.nextReport) {
        output->ReportRepeats(line);
        line.nextReport *= 10;
    }
}

void LogFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    Log::Current().Write(level, fmt::vformat(format, args));
}

} // namespace drennholt
