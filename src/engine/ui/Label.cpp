/*
 * Hands a label's text and format to its typesetter for measuring, drawing, clip checks and link
 * lookups. The last two can be asked outside a paint, so they first locate the object's area and
 * give up without one.
 */
#include "engine/ui/Label.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Painter.h"

namespace drennholt {

bool Label::IsClipped() {
    const std::optional<Area> area = Locate(Object());
    return area && IsLive() && typesetter.Set(text, *this, area->size).IsClipped();
}

std::optional<std::string> Label::LinkAt(Vec2 screenPoint) {
    const std::optional<Area> area = Locate(Object());
    if (!area)
        return std::nullopt;
    const std::optional<Vec2> point = Object().GetInParents<Canvas>()->ScreenToSurface(screenPoint);
    return point ? typesetter.Set(text, *this, area->size).LinkAt(area->ToLocal(*point)) : std::nullopt;
}

Vec2 Label::Measure(const LayoutBox& /*box*/, float width) {
    return typesetter.Measure(text, *this, width);
}

void Label::Paint(Painter& painter) {
    const TextBlock& block = typesetter.Set(text, *this, painter.Size());
    // The shadow fades with the text: 0.8 under a colour of alpha 0.5 becomes 0.4.
    block.PaintShadow(painter, shadow.WithAlpha(shadow.a * color.a));
    block.Paint(painter, color);
}

} // namespace drennholt
