#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drennholt {

using Path = std::filesystem::path;

/// None when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const Path& path);

/// Replaces the file whole and syncs it: whenever the process or the machine dies, the old content or the
/// new is there. Only its owner may read the file. With `keepOldAs`, the old content stays under that name.
/// Throws `std::system_error`, and then the old content is untouched.
void WriteFileAtomically(const Path& path, std::string_view content, const Path& keepOldAs = {});

/// Keeps what the file holds now under another name, safe from any later `WriteFileAtomically`.
bool KeepFileAs(const Path& path, const Path& otherName);

struct FolderInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Makes a folder if need be and holds it against every other lock, until destroyed or the process ends.
class FolderLock {
public:
    /// Throws `FolderInUse`, or `std::system_error` when the folder cannot be used at all.
    explicit FolderLock(const Path& folder);
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    int descriptor;
};

} // namespace drennholt
