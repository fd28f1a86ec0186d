#include "content/ui/Theme.h"

namespace drennholt::theme {

namespace {

constexpr float kSliceBorder = 14;

} // namespace

Sprite Icon(std::string_view name) {
    return Sprite::Load("icons/" + std::string(name));
}

Sprite Plate() {
    return Sprite::Load("icons/plate", kSliceBorder);
}

Sprite PlateEdge() {
    return Sprite::Load("icons/plate_edge", kSliceBorder);
}

Sprite Corners() {
    return Sprite::Load("icons/corners", kSliceBorder);
}

} // namespace drennholt::theme
