/*
 * Looks names up in the set's own file and then in the shared file for that section, and builds
 * styles and props from the entries it finds; groups come from the own file alone.
 */
#include "engine/set/Kit.h"

#include <fmt/core.h>

namespace drennholt {

std::shared_ptr<const RoomStyle> Kit::StyleNamed(const DataNode& name) {
    const DataNode* node = Find("styles", name);
    if (!node)
        name.Fail("there is no such style");
    // Keyed by the entry's address and not its name, so blocks that ask for one style share a
    // single object.
    std::shared_ptr<const RoomStyle>& style = styles[node];
    if (!style)
        style = std::make_shared<const RoomStyle>(RoomStyle::From(*node));
    return style;
}

Prop Kit::PropNamed(const DataNode& name) {
    const DataNode* node = Find("props", name);
    Prop prop{.name = name.As<std::string>()};
    if (!node || !node->Find("model"))
        prop.SetModel(name.LoadWith(Model::Load));
    // The entry is read after the model is set, so its `solid` can replace the model's bounds.
    if (node) {
        node->AllowOnly({"model", "solid", "ground", "lamp", "sound", "flickerSound", "particles"});
        prop.Read(*node);
    }
    return prop;
}

const DataNode& Kit::GroupNamed(const DataNode& name) const {
    const DataNode* node = FindOwn("groups", name);
    if (!node)
        name.Fail("there is no such group");
    return *node;
}

const DataNode* Kit::FindOwn(std::string_view section, const DataNode& name) const {
    const DataNode* entries = own ? own->Find(section) : nullptr;
    return entries ? entries->Find(name.As<std::string>()) : nullptr;
}

const DataNode* Kit::Find(std::string_view section, const DataNode& name) const {
    if (const DataNode* node = FindOwn(section, name))
        return node;
    return DataNode::Load(fmt::format("sets/{}.yaml", section)).Find(name.As<std::string>());
}

} // namespace drennholt
