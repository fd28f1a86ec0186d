#pragma once

#include "engine/ui/Control.h"

namespace drennholt {

/// A window on children that may be longer than it: usually one, with a column, row or grid on it. It scrolls
/// by drag, wheel and bar, and coasts after a flick.
class ScrollList : public Control {
public:
    enum class Direction { Horizontal, Vertical };

    explicit ScrollList(Direction direction = Direction::Vertical) : axis(static_cast<int>(direction)) {}

    /// How many units have left at the top, or at the left. Layout brings it back within the content.
    float Offset() const { return offset; }
    void ScrollTo(float value);

    /// Drawn in a gutter on the right or at the bottom, which is there only when there is something to
    /// scroll.
    Color barColor = kWhite;

private:
    void OnPress(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    bool WantsDrag(Vec2 direction) const override;
    bool OnWheel(float notches) override;
    void OnFrame() override;
    void Adjust(Area& area) override;
    void Arrange(LayoutBox& box) override;
    void Paint(Painter& painter) override;

    float Range() const { return std::max(contentLength - viewLength, 0.0f); }
    float MeasureContent(const LayoutBox& box, float width) const;
    void MoveBy(float distance);

    int axis;
    float offset = 0;
    float viewLength = 0;
    float contentLength = 0;
    float velocity = 0;
    float draggedThisFrame = 0;
    bool heldByBar = false;
};

} // namespace drennholt
