#pragma once

#include "engine/ui/Widget.h"

namespace drennholt {

/// Puts the object's children into equal cells, row by row from the top left: as many to a row as fit,
/// widened to fill it.
class Grid : public Widget {
public:
    explicit Grid(Vec2 smallestCell, float spacing = 0) : smallestCell(smallestCell), spacing(spacing) {}

    Vec2 smallestCell;
    float spacing;

private:
    Vec2 Measure(const LayoutBox& box, float width) override;
    void Arrange(LayoutBox& box) override;
    float ColumnsIn(float width) const;
};

} // namespace drennholt
