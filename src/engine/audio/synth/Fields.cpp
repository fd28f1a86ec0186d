/*
 * Reads numbers from data nodes and fails on those outside their limits.
 */
#include "engine/audio/synth/Fields.h"

#include <fmt/core.h>

namespace drennholt {

float ReadNumber(const DataNode& node, Limits limits) {
    const auto number = node.As<float>();
    if (number < limits.min || number > limits.max)
        node.Fail(fmt::format("must be from {} to {}", limits.min, limits.max));
    return number;
}

float ReadNumber(const DataNode& map, std::string_view field, Limits limits, float fallback) {
    const DataNode* node = map.Find(field);
    // The fallback skips the limits, so 0 can mark an absent length.
    return node ? ReadNumber(*node, limits) : fallback;
}

} // namespace drennholt
