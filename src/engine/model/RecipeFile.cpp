/*
 * Chains a model's file to its bases and answers lookups across the chain. The constructor follows
 * "base" from file to file, then checks each "without" against the files before it. The lookups
 * depend on that order, base first: a later file replaces what an earlier one gave, and `Omits`
 * looks only at later ones. Nodes are held by pointer, so they must outlive this object.
 */
#include "engine/model/RecipeFile.h"

#include "engine/core/Assets.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

bool HasPartNamed(const DataNode& data, std::string_view name) {
    if (!data.IsMap() && !data.IsList())
        return (data.Key() == "name" || data.Key() == "node") && data.As<std::string>() == name;
    return std::ranges::any_of(data.IsMap() ? data.Fields() : data.Items(),
                               [name](const DataNode& child) { return HasPartNamed(child, name); });
}

} // namespace

RecipeFile::RecipeFile(const DataNode& file, const DataNode* user) : files{&file}, user(user) {
    while (const DataNode* base = files.front()->Find("base")) {
        // Addresses are compared, so this relies on `Load` returning the same node for the same
        // path.
        if (std::ranges::count(files, &Named(*base)) > 0)
            base->Fail("the model builds on itself");
        files.insert(files.begin(), &Named(*base));
    }

    for (auto each = files.begin(); each != files.end(); ++each) {
        (*each)->AllowOnly(
            {"base", "without", "skeleton", "animations", "palette", "materials", "occlusion", "parts"});
        for (const DataNode& omitted : (*each)->Items("without")) {
            const auto name = omitted.As<std::string>();
            if (std::none_of(files.begin(), each,
                             [&](const DataNode* base) { return HasPartNamed(*base, name); }))
                omitted.Fail(fmt::format("the base has no part \"{}\"", name));
        }
    }
}

const DataNode& RecipeFile::Named(const DataNode& name) {
    const std::string path = fmt::format("models/{}.yaml", name.As<std::string>());
    if (!std::filesystem::exists(AssetPath(path)))
        name.Fail(fmt::format("there is no assets/{}", path));
    return DataNode::Load(path);
}

const DataNode* RecipeFile::Find(std::string_view field) const {
    const DataNode* found = nullptr;
    for (const DataNode* file : files)
        if (const DataNode* value = file->Find(field))
            found = value;
    return found;
}

const DataNode& RecipeFile::Resolve(std::string_view table, const DataNode& value) const {
    const std::string name = value.IsMap() || value.IsList() ? "" : value.As<std::string>();
    const DataNode* found = &value;
    // Does not stop at a match: if a base, the file and the user all have the name, the user's
    // entry is written last and wins. An entry that is itself a name is not followed further.
    const auto lookIn = [&](const DataNode& owner) {
        for (const DataNode& entry : owner.Fields(table))
            if (entry.Key() == name)
                found = &entry;
    };
    for (const DataNode* file : files)
        lookIn(*file);
    if (user)
        lookIn(*user);
    return *found;
}

bool RecipeFile::Omits(const DataNode& file, std::string_view name) const {
    // `file` must be one of `files`, or the step past it would leave the range. Its own "without"
    // does not count.
    return std::any_of(std::ranges::find(files, &file) + 1, files.end(), [name](const DataNode* later) {
        return std::ranges::count(later->Get("without", std::vector<std::string>()), name) > 0;
    });
}

} // namespace drennholt
