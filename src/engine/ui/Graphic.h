#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Widget.h"

namespace drennholt {

/// Something that is drawn in a colour. Several on one object are drawn in the order in which they were
/// added.
class Graphic : public Widget {
public:
    explicit Graphic(Color color = kWhite) : color(color) {}

    Color color;
    /// Set it on a panel, so that a click on it does not reach what is behind.
    bool catchesPointers = false;

private:
    bool CatchesPointer() const override { return catchesPointers; }
};

} // namespace drennholt
