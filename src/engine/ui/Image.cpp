/*
 * Paints a graphic's rectangle, whole or cut down to a fill amount, in one of three ways. `Paint`
 * settles the rectangle, then hands a partial radial fill to a triangle fan, a bordered sprite to
 * a grid of slices, and the rest to a single quad. The radial case is tested first, so the border
 * plays no part in it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Painter.h"

#include <array>
#include <vector>

namespace drennholt {

void Image::Paint(Painter& painter) {
    // Written this way round so that NaN draws nothing either.
    if (!(fillAmount > 0))
        return;
    Rect rect{{}, painter.Size()};
    if (keepsAspect && sprite) {
        const Vec2 fit = rect.Size() / sprite.texture->Size();
        const Vec2 half = sprite.texture->Size() * std::min(fit.x, fit.y) / 2.0f;
        rect = {rect.Center() - half, rect.Center() + half};
    }
    if (fill == Fill::Radial && fillAmount < 1)
        return PaintSector(painter, rect);

    Vec2 shown{1};
    shown[fill == Fill::Vertical ? 1 : 0] = Clamp01(fillAmount);
    rect.max = rect.min + rect.Size() * shown;
    if (sprite && sprite.border > 0)
        PaintSliced(painter, rect);
    else
        painter.Fill(rect, color, sprite.texture, {{0, 1 - shown.y}, {shown.x, 1}});
}

void Image::PaintSliced(Painter& painter, const Rect& rect) const {
    // Opposite corners may meet but not overlap: a border of 20 in a width of 30 becomes 15.
    const float border = std::min({sprite.border, rect.Size().x / 2, rect.Size().y / 2});
    const Vec2 uvBorder = sprite.border * Sprite::kTexelsPerUnit / sprite.texture->Size();
    const std::array cuts{rect.min, rect.min + border, rect.max - border, rect.max};
    const std::array uvs{Vec2(0), uvBorder, 1.0f - uvBorder, Vec2(1)};

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (!sprite.hollow || row != 1 || column != 1)
                painter.Fill({{cuts[column].x, cuts[row].y}, {cuts[column + 1].x, cuts[row + 1].y}}, color,
                             sprite.texture,
                             {{uvs[column].x, 1 - uvs[row + 1].y}, {uvs[column + 1].x, 1 - uvs[row].y}});
}

void Image::PaintSector(Painter& painter, const Rect& rect) const {
    std::vector<DrawList::Vertex> fan{{rect.Center(), Vec2(0.5f), color}};
    const auto addEdgePoint = [&](float turns) {
        Vec2 toEdge{std::sin(turns * 2 * kPi), std::cos(turns * 2 * kPi)};
        // The larger part becomes 0.5, so the point lies on the rectangle's edge: an eighth of a
        // turn gives (0.5, 0.5), the top right corner.
        toEdge /= 2 * std::max(std::abs(toEdge.x), std::abs(toEdge.y));
        fan.push_back({rect.Center() + toEdge * rect.Size(), {0.5f + toEdge.x, 0.5f - toEdge.y}, color});
    };

    addEdgePoint(0);
    // Without the corners passed on the way, the fan would cut straight across them.
    for (const float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < fillAmount)
            addEdgePoint(corner);
    addEdgePoint(fillAmount);
    painter.Fan(fan, sprite.texture);
}

} // namespace drennholt
