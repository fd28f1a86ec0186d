#pragma once

#include "engine/core/DataNode.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <string_view>

// Files speak of bones, clips, states and parameters by name; what is loaded from them goes by index.

namespace drennholt {

template <class Items, class NameOf>
std::optional<int> IndexByName(const Items& items, std::string_view name, NameOf nameOf) {
    const auto found = std::ranges::find(items, name, nameOf);
    return found == items.end() ? std::nullopt : std::optional(static_cast<int>(found - items.begin()));
}

/// The index of the item with that `name`. Without one, `where` fails with 'there is no <kind> "<name>"'.
template <class Items>
int RequireName(const Items& items, std::string_view name, std::string_view kind, const DataNode& where) {
    if (const auto index = IndexByName(items, name, &Items::value_type::name))
        return *index;
    where.Fail(fmt::format("there is no {} \"{}\"", kind, name));
}

} // namespace drennholt
