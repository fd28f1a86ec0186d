/*
 * Shifts its content by an offset that drags, the wheel, the bar and coasting all change. Arrange
 * measures the window and the content, which sets the range that MoveBy clamps to, and then places
 * the content by the offset. OnFrame turns the drags of a frame into a speed and, once the list is
 * let go, coasts on it. Paint draws the bar from the same lengths.
 */
#include "engine/ui/ScrollList.h"

#include "engine/scene/Device.h"
#include "engine/ui/LayoutBox.h"
#include "engine/ui/Painter.h"

namespace drennholt {

namespace {

constexpr float kGutter = 14;
constexpr float kBarThickness = 4;
constexpr float kShortestBar = 24;
constexpr float kTrackAlpha = 0.2f;

constexpr float kUnitsPerNotch = 64;
// Rates a second: at which coasting dies away, and at which the speed of a drag is taken up.
constexpr float kFriction = 4;
constexpr float kGrip = 25;
constexpr float kSlowestCoast = 10;

} // namespace

void ScrollList::ScrollTo(float value) {
    // Only the lower end is checked, since the content may not have been measured yet; Arrange
    // clamps the upper one.
    offset = std::max(value, 0.0f);
    velocity = 0;
}

void ScrollList::OnPress(const Pointer& pointer) {
    velocity = 0;
    heldByBar = axis == 1 ? pointer.position.x > pointer.size.x - kGutter : pointer.position.y < kGutter;
}

void ScrollList::OnDrag(const Pointer& pointer) {
    // Positive means further into the content: a finger moving up, or to the left.
    const float distance = axis == 1 ? pointer.movement.y : -pointer.movement.x;
    // The bar moves against the content and magnifies: with a window of 200 on a content of 1000,
    // pulling it down by 10 scrolls by 50. It returns before the sum below, so the bar causes no
    // coasting.
    if (heldByBar)
        return MoveBy(-distance * contentLength / std::max(viewLength, 1.0f));
    MoveBy(distance);
    draggedThisFrame += distance;
}

bool ScrollList::WantsDrag(Vec2 direction) const {
    return Range() > 0 && std::abs(direction[axis]) >= std::abs(direction[1 - axis]);
}

bool ScrollList::OnWheel(float notches) {
    velocity = 0;
    MoveBy(-notches * kUnitsPerNotch);
    return Range() > 0;
}

void ScrollList::OnFrame() {
    const float seconds = Time().UnscaledDelta();
    const float dragged = std::exchange(draggedThisFrame, 0);
    if (seconds <= 0)
        return;
    if (IsPressed() || dragged != 0) {
        // At 60 frames a second, about 34% of the new speed is taken up each frame. A finger that
        // rests before it lifts brings the speed down, so the list stays put.
        velocity = Lerp(dragged / seconds, velocity, std::exp(-kGrip * seconds));
    } else if (std::abs(velocity) > kSlowestCoast) {
        MoveBy(velocity * seconds);
        // Exponential decay does not depend on the frame rate: 600 units a second fall to about 11
        // after one second.
        velocity *= std::exp(-kFriction * seconds);
    }
}

void ScrollList::MoveBy(float distance) {
    offset = std::clamp(offset + distance, 0.0f, Range());
}

void ScrollList::Adjust(Area& area) {
    Control::Adjust(area);
    area.ClipTo(area.LocalRect());
}

float ScrollList::MeasureContent(const LayoutBox& box, float width) const {
    // Starting from the window's length means that short content gives a range of zero.
    float length = viewLength;
    for (const LayoutBox& child : box.children)
        length = std::max(length, child.Measure(axis == 1 ? width : kInfinity)[axis]);
    return length;
}

void ScrollList::Arrange(LayoutBox& box) {
    const Vec2 size = box.area.size;
    viewLength = size[axis];
    const float gutter = MeasureContent(box, size.x) > viewLength ? kGutter : 0;
    // Measured again because the gutter narrows a vertical list, which can make its content
    // longer.
    contentLength = MeasureContent(box, size.x - gutter);
    // Brings the offset into the new range before the content is placed by it.
    MoveBy(0);

    // With a height of 200, a content of 500 and an offset of 100, the content spans from -200 to
    // 300, so 100 units stick out at the top.
    if (axis == 1)
        box.content = {{0, size.y + offset - contentLength}, {size.x - gutter, size.y + offset}};
    else
        box.content = {{-offset, gutter}, {contentLength - offset, size.y}};
}

void ScrollList::Paint(Painter& painter) {
    if (Range() <= 0)
        return;
    const Vec2 size = painter.Size();
    const auto stretch = [&](float from, float to) {
        return axis == 1 ? Rect{{size.x - kBarThickness, size.y - to}, {size.x, size.y - from}}
                         : Rect{{from, 0}, {to, kBarThickness}};
    };
    // A window of 200 on 1000 gives a bar of 40; on 5000 it would be 8 and is raised to 24. The
    // start is scaled by what the bar leaves free, so at the full offset it ends exactly at the
    // window's end.
    const float length = std::max(viewLength * viewLength / contentLength, kShortestBar);
    const float start = (viewLength - length) * offset / Range();
    painter.Fill(stretch(0, viewLength), barColor.WithAlpha(barColor.a * kTrackAlpha));
    painter.Fill(stretch(start, start + length), barColor);
}

} // namespace drennholt
