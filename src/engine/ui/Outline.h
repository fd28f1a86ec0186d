#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Painter.h"

namespace drennholt {

/// A line just inside the object's rectangle.
class Outline : public Graphic {
public:
    explicit Outline(Color color, float thickness = 1) : Graphic(color), thickness(thickness) {}

    float thickness;

private:
    void Paint(Painter& painter) override { painter.Outline({{}, painter.Size()}, thickness, color); }
};

} // namespace drennholt
