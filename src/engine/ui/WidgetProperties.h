#pragma once

#include "engine/scene/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

// For tweens: `TweenTo(AlphaOf(group), 0, 0.5f)`. Each has the widget as its target.

namespace drennholt {

Property<float> AlphaOf(Ref<CanvasGroup> group);
Property<float> AlphaOf(Ref<Graphic> graphic);
Property<Color> ColorOf(Ref<Graphic> graphic);
Property<Vec2> AnchoredPositionOf(Ref<AnchoredRect> rect);
Property<float> FillOf(Ref<Image> image);
Property<float> ValueOf(Ref<Slider> slider);

} // namespace drennholt
