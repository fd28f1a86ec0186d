/*
 * Measures the children, shares out the length along the axis and gives each child a slot. Measure
 * and Arrange both start from MeasureItems, which leaves out children that ignore the layout. A
 * row's widths are shared out there, but a column's heights only in Arrange, where the available
 * height is known.
 */
#include "engine/ui/Stack.h"

#include "engine/ui/LayoutBox.h"

namespace drennholt {

Vec2 Stack::Measure(const LayoutBox& box, float width) {
    const std::vector<Item> items = MeasureItems(box, width - 2 * padding.x);
    Vec2 size{};
    size[axis] = LengthOf(items);
    for (const Item& item : items)
        size[1 - axis] = std::max(size[1 - axis], item.size[1 - axis]);
    return size + 2.0f * padding;
}

void Stack::Arrange(LayoutBox& box) {
    const int across = 1 - axis;
    const Vec2 room = glm::max(box.content.Size() - 2.0f * padding, Vec2(0));
    std::vector<Item> items = MeasureItems(box, room.x);
    if (axis == 1) {
        ShareOut(items, room.y);
        // Slots are placed from the bottom up, as y points up, so the first child has to come last
        // to end at the top.
        std::ranges::reverse(items);
    }

    // This is negative if the children do not fit: 300 units in a room of 200, aligned to the top,
    // start at -100 and stick out at the bottom.
    float along = (room[axis] - LengthOf(items)) * alignment[axis];
    for (Item& item : items) {
        if (item.placement->size[across] <= 0)
            item.size[across] = stretches ? room[across] : std::min(item.size[across], room[across]);
        Vec2 corner = box.content.min + padding;
        corner[axis] += along;
        corner[across] += (room[across] - item.size[across]) * alignment[across];
        // The stored index is needed because the items may be reversed and may skip children.
        box.children[item.child].slot = Rect{corner, corner + item.size};
        along += item.size[axis] + spacing;
    }
}

/// Widths are settled here, since heights depend on them.
std::vector<Stack::Item> Stack::MeasureItems(const LayoutBox& box, float width) const {
    std::vector<Item> items;
    items.reserve(box.children.size());
    for (std::size_t index = 0; index < box.children.size(); ++index)
        if (const LayoutBox& child = box.children[index]; !child.GetPlacement().ignoresLayout)
            items.push_back({index, &child.GetPlacement(), child.Measure(axis == 1 ? width : kInfinity)});

    // With the widths shared out, heights are measured again, as narrower content may be taller.
    // At an infinite width there is nothing to share, and growing children keep their content's
    // width.
    if (axis == 0 && width != kInfinity) {
        ShareOut(items, width);
        for (Item& item : items)
            item.size.y = box.children[item.child].Measure(item.size.x).y;
    }
    return items;
}

void Stack::ShareOut(std::vector<Item>& items, float length) const {
    const auto isFixed = [this](const Item& item) { return item.placement->size[axis] > 0; };
    float shares = 0;
    float yielding = 0;
    for (Item& item : items) {
        if (isFixed(item))
            continue;
        // Growing children start from nothing, so their content neither uses up the spare length
        // nor has to shrink.
        if (item.placement->grow > 0)
            item.size[axis] = 0;
        shares += item.placement->grow;
        yielding += item.size[axis];
    }

    // In a length of 300 with a spacing of 10, a fixed child of 100 and two that grow by 1 and 2
    // leave 180 over, which become 60 and 120. Without growing ones, contents of 100 and 200 in
    // 270 with no spacing are 30 over and shrink by 0.9 to 90 and 180.
    const float spare = length - LengthOf(items);
    for (Item& item : items) {
        if (isFixed(item))
            continue;
        if (spare > 0 && shares > 0)
            item.size[axis] += spare * item.placement->grow / shares;
        else if (spare < 0 && yielding > 0)
            item.size[axis] *= Clamp01(1 + spare / yielding);
    }
}

float Stack::LengthOf(const std::vector<Item>& items) const {
    // Starting one spacing short leaves gaps only between items; an empty list is 0, not negative.
    float length = items.empty() ? 0 : -spacing;
    for (const Item& item : items)
        length += item.size[axis] + spacing;
    return length;
}

} // namespace drennholt
