/*
 * Loads the theme's sprites by name from icons/ and gives the stretchable ones a shared border.
 */
#include "content/ui/Theme.h"

namespace drennholt::theme {

namespace {

constexpr float kSliceBorder = 14;

} // namespace

Sprite Icon(std::string_view name) {
    return Sprite::Load("icons/" + std::string(name));
}

Sprite Plate() {
    return {Icon("plate").texture, kSliceBorder};
}

// Has the same border as Plate, so the two line up when laid over each other at one size.
Sprite PlateEdge() {
    return {.texture = Icon("plate_edge").texture, .border = kSliceBorder, .hollow = true};
}

Sprite Corners() {
    return {.texture = Icon("corners").texture, .border = kSliceBorder, .hollow = true};
}

} // namespace drennholt::theme
