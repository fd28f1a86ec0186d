/*
 * Reads files whole, replaces them by way of a temporary neighbour, and locks folders with
 * `flock`. A replacement writes and syncs the neighbour, renames it over the target, then syncs
 * the folder; that order is what keeps a crash from exposing half a file. Reading and keeping
 * report failure by their result, while writing and locking throw.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace drennholt {

namespace {

// Owns an open descriptor and closes it unless `Release` has handed it on. The mode 0600 matters
// only when `open` creates the file.
class Descriptor {
public:
    Descriptor(const Path& path, int flags) : number(open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() {
        if (IsOpen())
            close(number);
    }

    bool IsOpen() const { return number >= 0; }
    int Number() const { return number; }
    int Release() { return std::exchange(number, -1); }

private:
    int number;
};

// Reads `errno`, so call it straight after the system call it judges, before another can overwrite
// the value.
void Require(bool succeeded, const Path& path) {
    if (!succeeded)
        throw std::system_error(errno, std::generic_category(), path.string());
}

// Lies beside the target because a rename cannot cross file systems.
Path Unfinished(const Path& path) {
    return path.string() + ".tmp";
}

void WriteAndSync(const Path& path, std::string_view content) {
    const Descriptor file(path, O_WRONLY | O_CREAT | O_TRUNC);
    Require(file.IsOpen(), path);
    while (!content.empty()) {
        // A write may take only part of the content, so the loop drops what was written and offers
        // the rest.
        const ssize_t written = TEMP_FAILURE_RETRY(write(file.Number(), content.data(), content.size()));
        Require(written >= 0, path);
        content.remove_prefix(written);
    }
    // Must precede the rename, or a power cut could leave the new name on content that never
    // reached the disk.
    Require(fsync(file.Number()) == 0, path);
}

/// A rename is only as durable as the folder that records it.
void SyncFolderOf(const Path& path) {
    const Descriptor folder(path.has_parent_path() ? path.parent_path() : ".", O_RDONLY | O_DIRECTORY);
    if (folder.IsOpen())
        fsync(folder.Number());
}

} // namespace

std::optional<std::string> ReadFile(const Path& path) {
    const Descriptor file(path, O_RDONLY);
    if (!file.IsOpen())
        return std::nullopt;

    std::string content;
    std::array<char, 1 << 14> buffer;
    // A count of 0 is the end of the file and stops the loop; -1 counts as true and so reaches the
    // check inside.
    while (const ssize_t count = TEMP_FAILURE_RETRY(read(file.Number(), buffer.data(), buffer.size()))) {
        if (count < 0)
            return std::nullopt;
        content.append(buffer.data(), count);
    }
    return content;
}

void WriteFileAtomically(const Path& path, std::string_view content, const Path& keepOldAs) {
    const Path unfinished = Unfinished(path);
    try {
        WriteAndSync(unfinished, content);
        // Has to happen before the rename takes the old content's name away. The result is not
        // checked, so a first write, with nothing to keep, goes on.
        if (!keepOldAs.empty())
            KeepFileAs(path, keepOldAs);
        Require(rename(unfinished.c_str(), path.c_str()) == 0, path);
    } catch (const std::system_error&) {
        unlink(unfinished.c_str());
        throw;
    }
    SyncFolderOf(path);
}

bool KeepFileAs(const Path& path, const Path& otherName) {
    const Path unfinished = Unfinished(otherName);
    // `link` refuses a name that exists, so a leftover from an interrupted run must go first.
    unlink(unfinished.c_str());

    // A second name needs no room on a full disk, but not every file system has them.
    std::error_code ignored;
    const bool made = link(path.c_str(), unfinished.c_str()) == 0 || copy_file(path, unfinished, ignored);
    return made && rename(unfinished.c_str(), otherName.c_str()) == 0;
}

FolderLock::FolderLock(const Path& folder) {
    std::error_code error;
    create_directories(folder, error);
    if (error)
        throw std::system_error(error, fmt::format("The folder {} cannot be used", folder.string()));

    // If a later step throws, `~FolderLock` does not run, and this local closes the file. Only
    // success releases it to the member.
    Descriptor lock(folder / "lock", O_RDWR | O_CREAT);
    Require(lock.IsOpen(), folder);
    if (flock(lock.Number(), LOCK_EX | LOCK_NB) != 0) {
        // `EWOULDBLOCK` means that someone else holds the lock; other errors become a
        // `std::system_error`.
        Require(errno == EWOULDBLOCK, folder);
        throw FolderInUse(fmt::format("The folder {} is in use by another running copy.", folder.string()));
    }
    descriptor = lock.Release();
}

FolderLock::~FolderLock() {
    // A child between its fork and its exec shares the lock, so closing alone might not free it.
    flock(descriptor, LOCK_UN);
    close(descriptor);
}

} // namespace drennholt
