#pragma once

#include "engine/core/Math.h"

// The interface is measured in canvas units, with x to the right and y up.

namespace drennholt {

/// Points of a rectangle, as fractions of its size.
namespace anchor {
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kLeft{0, 0.5f};
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kRight{1, 0.5f};
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottom{0.5f, 0};
inline constexpr Vec2 kBottomRight{1, 0};
} // namespace anchor

/// Where a rectangle lies in its parent's. The default one fills it.
///
/// A row, column or grid ignores its children's anchors and hands each a slot. `anchoredPosition` then moves
/// the child from its slot, so a card can slide in without upsetting its neighbours.
struct Placement {
    /// With its own `point` at the same point of the parent, and then moved by `offset`.
    static Placement At(Vec2 point, Vec2 offset = {}, Vec2 size = {}) {
        return {point, point, point, offset, size};
    }
    static Placement Inset(Vec2 margin) { return {.size = -2.0f * margin}; }
    static Placement Inset(float margin) { return Inset(Vec2(margin)); }
    static Placement AlongTop(float height) { return {{0, 1}, {1, 1}, anchor::kTop, {}, {0, height}}; }
    static Placement AlongBottom(float height) { return {{0, 0}, {1, 0}, anchor::kBottom, {}, {0, height}}; }

    // For the children of a row or column.
    static Placement Sized(float width, float height) { return {.size = {width, height}}; }
    static Placement Growing(float share = 1) { return {.grow = share}; }

    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    /// What it scales and turns about.
    Vec2 pivot = anchor::kCenter;
    Vec2 anchoredPosition{};
    /// Added to the distance between the anchors. Where there is none, 0 means as big as the content.
    Vec2 size{};

    /// Its share of the length that the other children of a row or column leave over.
    float grow = 0;
    /// Keeps to its anchors inside a row, column or grid, and takes no slot.
    bool ignoresLayout = false;
};

} // namespace drennholt
