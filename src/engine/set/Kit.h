#pragma once

#include "engine/set/Prop.h"

#include <map>

namespace drennholt {

/// What the names in a set stand for: first the `styles`, `props` and `groups` of a file of its own, if it
/// has one, and then assets/sets/styles.yaml and props.yaml. Each `name` is where the set asks for the thing.
class Kit {
public:
    explicit Kit(const DataNode* own = nullptr) : own(own) {}

    std::shared_ptr<const RoomStyle> StyleNamed(const DataNode& name);
    /// A name that is only a model's is that model, blocking the way with its bounds.
    Prop PropNamed(const DataNode& name);
    const DataNode& GroupNamed(const DataNode& name) const;

private:
    const DataNode* FindOwn(std::string_view section, const DataNode& name) const;
    const DataNode* Find(std::string_view section, const DataNode& name) const;

    const DataNode* own;
    std::map<const DataNode*, std::shared_ptr<const RoomStyle>> styles;
};

} // namespace drennholt
