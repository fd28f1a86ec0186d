#pragma once

#include "engine/ui/Image.h"

namespace drennholt {

/// A sprite and a tint that a counter puts on an image to mark its state.
struct ImageLook {
    void ApplyTo(Image* image) const {
        if (!image)
            return;
        image->sprite = sprite;
        image->color = color;
    }

    Sprite sprite;
    Color color = kWhite;
};

} // namespace drennholt
