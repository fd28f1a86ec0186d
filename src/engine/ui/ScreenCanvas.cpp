/*
 * Scales the canvas by the smaller of the display's two ratios to the reference size.
 */
#include "engine/ui/ScreenCanvas.h"

#include "engine/render/Display.h"
#include "engine/scene/Device.h"

namespace drennholt {

float ScreenCanvas::Scale() const {
    // A display of 2560 by 1080 gives ratios of 2 and 1.5, so the scale is 1.5 and the height 720
    // units. The minimum of 1 keeps the scale above zero, as RootArea divides by it.
    const Vec2 fit = glm::max(Service<Display>().Size(), Vec2(1)) / referenceSize;
    return std::min(fit.x, fit.y);
}

Area ScreenCanvas::RootArea() const {
    return AreaOf(Service<Display>().Size() / Scale(), Scale());
}

} // namespace drennholt
