#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace drennholt {

/// A sprite, or a plain rectangle, times its colour.
class Image : public Graphic {
public:
    /// From the left, from the bottom, or clockwise from the top.
    enum class Fill { Horizontal, Vertical, Radial };

    explicit Image(Color color = kWhite, Sprite sprite = {}) : Graphic(color), sprite(std::move(sprite)) {}

    Sprite sprite;
    /// Fits the sprite into the middle of the rectangle instead of stretching it.
    bool keepsAspect = false;
    Fill fill = Fill::Horizontal;
    /// How much of it shows, from 0 to 1.
    float fillAmount = 1;

private:
    void Paint(Painter& painter) override;
    void PaintSliced(Painter& painter, const Rect& rect) const;
    void PaintSector(Painter& painter, const Rect& rect) const;
};

} // namespace drennholt
