/*
 * Measures and fills a grid whose column count follows from the width. `Measure` and `Arrange`
 * both rely on `ColumnsIn` and skip children that ignore layout, so the two agree on the rows.
 */
#include "engine/ui/Grid.h"

#include "engine/ui/LayoutBox.h"

namespace drennholt {

namespace {

bool TakesCell(const LayoutBox& child) {
    return !child.GetPlacement().ignoresLayout;
}

} // namespace

Vec2 Grid::Measure(const LayoutBox& box, float width) {
    const auto cells = static_cast<float>(std::ranges::count_if(box.children, TakesCell));
    if (cells == 0)
        return {};
    const float columns = std::min(ColumnsIn(width), cells);
    // The last column and row have no gap after them. Three cells of 100 by 40 with spacing 10 in
    // a width of 500: four would fit, three are used, and the result is 320 by 40.
    return Vec2(columns, std::ceil(cells / columns)) * (smallestCell + spacing) - spacing;
}

void Grid::Arrange(LayoutBox& box) {
    const float width = box.content.Size().x;
    const int columns = static_cast<int>(ColumnsIn(width));
    // Not limited by the number of children, unlike in `Measure`. A width of 500 with four columns
    // gives a pitch of 127.5 and cells 117.5 wide, even if only three are filled.
    const Vec2 pitch{(width + spacing) / static_cast<float>(columns), smallestCell.y + spacing};
    for (int index = 0; LayoutBox & child : box.children) {
        if (!TakesCell(child))
            continue;
        const glm::ivec2 cell{index % columns, index / columns};
        // Local y runs up, so the first row starts one cell height below the top and later rows
        // are subtracted.
        const Vec2 corner =
            Vec2(box.content.min.x, box.content.max.y - smallestCell.y) + Vec2(cell.x, -cell.y) * pitch;
        child.slot = Rect{corner, corner + pitch - spacing};
        ++index;
    }
}

float Grid::ColumnsIn(float width) const {
    constexpr float kSlack = 0.01f;
    // The slack keeps a column that rounding would lose when the width is an exact fit, such as
    // the one from `Measure`. At least one column remains even in a narrower space, as callers
    // divide by the result.
    return std::max(1.0f, std::floor((width + spacing + kSlack) / (smallestCell.x + spacing)));
}

} // namespace drennholt
