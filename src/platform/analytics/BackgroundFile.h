#pragma once

#include "engine/core/Files.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace drennholt {

/// A file of lines that a thread of its own appends to, so that a slow disk never holds up the caller.
/// Before it would pass `maxBytes` it becomes "<name>.1.<extension>" and a new one begins.
class BackgroundFile {
public:
    BackgroundFile(Path path, std::size_t maxBytes);
    /// Waits until every line is written.
    ~BackgroundFile();

    /// `line` ends in its line break. False, and the line is dropped, when a whole file's worth is waiting.
    /// Lines that the disk refuses are lost, and one warning says so.
    [[nodiscard]] bool Append(std::string line);

private:
    void WriteUntilClosed();
    void Write(const std::vector<std::string>& lines) const;
    void WarnOfFailure();

    const Path path;
    const std::size_t maxBytes;
    bool warned = false;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> waiting;
    std::size_t waitingBytes = 0;
    std::string failure;
    bool closing = false;

    std::thread writer{&BackgroundFile::WriteUntilClosed, this};
};

} // namespace drennholt
