/*
 * Locates files starting from the running executable. The build folder is the parent of the one
 * holding the program, and the assets folder is sought from there upward. Both are worked out on
 * first use and then kept for the process.
 */
#include "engine/core/Assets.h"

#include <fmt/core.h>

#include <algorithm>

namespace drennholt {

namespace {

/// Programs lie one folder down in it.
const Path& BuildFolder() {
    static const Path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return folder;
}

// With the program at /a/build/bin/game it tries /a/build, then /a. The root has no relative path,
// which ends the walk.
Path FindAssetFolder() {
    for (Path folder = BuildFolder(); folder.has_relative_path(); folder = folder.parent_path())
        if (is_directory(folder / "assets/text"))
            return folder / "assets";
    throw AssetError(fmt::format("There is no assets folder in or above {}.", BuildFolder().string()));
}

} // namespace

Path AssetPath(std::string_view name) {
    static const Path folder = FindAssetFolder();
    return folder / name;
}

Path BuiltPath(std::string_view name) {
    return BuildFolder() / name;
}

std::string ReadAsset(std::string_view name) {
    std::optional<std::string> content = ReadFile(AssetPath(name));
    if (!content)
        throw AssetError(fmt::format("assets/{}: the file is missing or cannot be read", name));
    return std::move(*content);
}

std::vector<std::string> ListAssets(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code missingFolder;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(AssetPath(folder), missingFolder))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().stem());
    std::ranges::sort(names);
    return names;
}

} // namespace drennholt
