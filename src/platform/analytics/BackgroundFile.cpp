/*
 * Hands lines from the caller to a writer thread through `waiting`, under a mutex. Append queues a
 * line and wakes the writer, which takes the whole batch and writes it with the mutex released. An
 * error comes back as text in `failure`, and the next Append or the destructor logs it.
 */
#include "platform/analytics/BackgroundFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

namespace drennholt {

namespace {

/// Opens for appending, and ends a line that a crash or a full disk left half written.
std::fstream OpenAtNewLine(const Path& path) {
    std::fstream file(path, std::ios::in | std::ios::app | std::ios::ate | std::ios::binary);
    // The position is 0 for an empty file and -1 for one that did not open, and neither has a last
    // byte to look at.
    if (file.tellg() > 0) {
        const bool endsMidLine = file.seekg(-1, std::ios::end).get() != '\n';
        // A file stream has to be repositioned between a read and a write, and `get` has just
        // read.
        file.seekp(0, std::ios::end) << (endsMidLine ? "\n" : "");
    }
    return file;
}

} // namespace

BackgroundFile::BackgroundFile(Path path, std::size_t maxBytes) : path(std::move(path)), maxBytes(maxBytes) {}

BackgroundFile::~BackgroundFile() {
    {
        // Without the lock, the writer could test `closing` just before it is set, miss the
        // notification and sleep on while `join` waits.
        const std::scoped_lock lock(mutex);
        closing = true;
    }
    changed.notify_one();
    writer.join();
    WarnOfFailure();
}

bool BackgroundFile::Append(std::string line) {
    WarnOfFailure();
    {
        const std::scoped_lock lock(mutex);
        // With a `maxBytes` of 100 and 90 bytes waiting, a line of 10 is taken and one of 11 is
        // refused.
        if (waitingBytes + line.size() > maxBytes)
            return false;
        waitingBytes += line.size();
        waiting.push_back(std::move(line));
    }
    changed.notify_one();
    return true;
}

void BackgroundFile::WriteUntilClosed() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return closing || !waiting.empty(); });
        // Closing alone does not end the thread: lines still waiting are written first, and the
        // next pass finds the list empty.
        if (waiting.empty())
            return;
        const std::vector<std::string> lines = std::exchange(waiting, {});
        waitingBytes = 0;

        lock.unlock();
        try {
            Write(lines);
            lock.lock();
        } catch (const std::system_error& error) {
            lock.lock();
            failure = error.code().message();
        }
    }
}

void BackgroundFile::Write(const std::vector<std::string>& lines) const {
    std::fstream file = OpenAtNewLine(path);
    std::size_t size = file ? static_cast<std::size_t>(file.tellp()) : 0;
    for (const std::string& line : lines) {
        // A failed rename throws a filesystem error, which WriteUntilClosed catches as a system
        // error, and the rest of the batch is lost.
        if (size + line.size() > maxBytes && file.flush()) {
            rename(path, Path(path).replace_extension(".1" + path.extension().string()));
            file = OpenAtNewLine(path);
            size = 0;
        }
        file << line;
        size += line.size();
    }
    if (!file.flush())
        throw std::system_error(errno, std::generic_category());
}

/// The log belongs to the caller's thread, so the writer leaves its complaint to be picked up there.
void BackgroundFile::WarnOfFailure() {
    std::unique_lock lock(mutex);
    if (warned || failure.empty())
        return;
    // Copied so that the mutex is free while the log is written.
    const std::string reason = failure;
    lock.unlock();
    warned = true;
    LogWarning("Could not write to {}: {}.", path.string(), reason);
}

} // namespace drennholt
