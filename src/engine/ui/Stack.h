#pragma once

#include "engine/ui/Placement.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace drennholt {

/// Lines up the object's children. Each is as long as its own `size` says, or else as its share if it grows,
/// or else as its content; when there is too little room, those last give way.
class Stack : public Widget {
public:
    float spacing;
    /// Left and right, and top and bottom.
    Vec2 padding;
    /// Where children go that leave room over.
    Vec2 alignment;
    /// Whether a child with no breadth of its own takes all there is.
    bool stretches = true;

protected:
    Stack(int axis, float spacing, Vec2 padding, Vec2 alignment)
        : spacing(spacing), padding(padding), alignment(alignment), axis(axis) {}

private:
    struct Item {
        std::size_t child;
        const Placement* placement;
        Vec2 size;
    };

    Vec2 Measure(const LayoutBox& box, float width) override;
    void Arrange(LayoutBox& box) override;

    std::vector<Item> MeasureItems(const LayoutBox& box, float width) const;
    void ShareOut(std::vector<Item>& items, float length) const;
    float LengthOf(const std::vector<Item>& items) const;

    int axis;
};

/// From left to right.
class Row : public Stack {
public:
    explicit Row(float spacing = 0, Vec2 padding = {}, Vec2 alignment = anchor::kLeft)
        : Stack(0, spacing, padding, alignment) {}
};

/// From top to bottom.
class Column : public Stack {
public:
    explicit Column(float spacing = 0, Vec2 padding = {}, Vec2 alignment = anchor::kTop)
        : Stack(1, spacing, padding, alignment) {}
};

} // namespace drennholt
