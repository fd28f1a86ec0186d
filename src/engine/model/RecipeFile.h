#pragma once

#include "engine/core/DataNode.h"

#include <string_view>
#include <vector>

namespace drennholt {

/// A model's file together with the ones that it builds on. Where they differ, the one that builds wins.
class RecipeFile {
public:
    /// `user` is the part that includes this model, if one does: its palette and materials win over all.
    explicit RecipeFile(const DataNode& file, const DataNode* user = nullptr);

    /// The file in assets/models that `name` names.
    static const DataNode& Named(const DataNode& name);

    const DataNode* Find(std::string_view field) const;
    /// What `value` stands for in the "palette" or the "materials"; itself, if it is no name in there.
    const DataNode& Resolve(std::string_view table, const DataNode& value) const;

    /// The base first.
    const std::vector<const DataNode*>& Files() const { return files; }
    /// Whether a file that builds on `file` does without the parts of that name.
    bool Omits(const DataNode& file, std::string_view name) const;

private:
    std::vector<const DataNode*> files;
    const DataNode* user;
};

} // namespace drennholt
