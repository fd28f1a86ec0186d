/*
 * Converts values from a recipe and calls `Fail` on the node of one that is out of range.
 */
#include "engine/model/RecipeFields.h"

#include <fmt/core.h>

namespace drennholt {

float ReadLength(const DataNode& data) {
    const auto length = data.As<float>();
    if (length <= 0)
        data.Fail("must be above 0");
    return length;
}

float ReadLength(const DataNode& data, std::string_view field, float fallback) {
    const DataNode* length = data.Find(field);
    // The fallback is returned unchecked, so it may be 0 where a written length may not.
    return length ? ReadLength(*length) : fallback;
}

Vec3 ReadSize(const DataNode& data) {
    const Vec3 size = data.IsList() ? data.As<Vec3>() : Vec3(data.As<float>());
    if (std::min({size.x, size.y, size.z}) <= 0)
        data.Fail("must be above 0");
    return size;
}

std::vector<float> ReadRadii(const DataNode& data, std::size_t count) {
    // A single radius must be above 0, while a list may hold zeros.
    auto radii = data.IsList() ? data.As<std::vector<float>>() : std::vector(count, ReadLength(data));
    // The size is compared first: `min` needs an element, and with a `count` above 0 an empty list
    // fails before reaching it.
    if (radii.size() != count || std::ranges::min(radii) < 0)
        data.Fail(fmt::format("must be one radius, or {} that are not below 0", count));
    return radii;
}

int ReadCount(const DataNode& data, int least, int most) {
    const auto count = data.As<int>();
    if (count < least || count > most)
        data.Fail(fmt::format("must be from {} to {}", least, most));
    return count;
}

} // namespace drennholt
