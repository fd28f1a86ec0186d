#pragma once

#include "engine/core/Files.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// A missing or broken asset. The message names the file, and the line where there is one.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A file under assets/, found from the program's own place and not from the working directory.
Path AssetPath(std::string_view name);

/// A file that the build made, such as "bin/drennholt-server" or "textures/carpet.png".
Path BuiltPath(std::string_view name);

/// Throws `AssetError`.
std::string ReadAsset(std::string_view name);

/// The sorted names, without folder or extension, of one kind of file: `ListAssets("text", ".yaml")`.
std::vector<std::string> ListAssets(std::string_view folder, std::string_view extension);

/// Makes each `T` once a process, with `load()`, and shares it between devices and threads. It never changes
/// afterwards, so no device can tell another through it. A load that throws is tried again next time.
template <class T, class Load>
const std::shared_ptr<const T>& CachedAsset(std::string_view name, Load load) {
    static std::recursive_mutex mutex;
    static std::map<std::string, std::shared_ptr<const T>, std::less<>> loaded;

    const std::scoped_lock lock(mutex);
    auto found = loaded.find(name);
    if (found == loaded.end())
        found = loaded.emplace(name, std::make_shared<const T>(load())).first;
    return found->second;
}

} // namespace drennholt
