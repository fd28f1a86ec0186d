/*
 * Binds a widget to a getter and a setter for one of its values, so that a tween can drive it.
 * Plain fields go through `FieldOf`, the slider through its own accessors.
 */
#include "engine/ui/WidgetProperties.h"

namespace drennholt {

Property<float> AlphaOf(Ref<CanvasGroup> group) {
    return FieldOf(group, &CanvasGroup::alpha);
}

Property<float> AlphaOf(Ref<Graphic> graphic) {
    // Alpha is a member of the `color` field, so a single pointer to member cannot reach it and
    // two lambdas do.
    return {graphic, [=] { return graphic->color.a; }, [=](float alpha) { graphic->color.a = alpha; }};
}

Property<Color> ColorOf(Ref<Graphic> graphic) {
    return FieldOf(graphic, &Graphic::color);
}

Property<Vec2> AnchoredPositionOf(Ref<AnchoredRect> rect) {
    return FieldOf<AnchoredRect, Vec2>(rect, &AnchoredRect::anchoredPosition);
}

Property<float> FillOf(Ref<Image> image) {
    return FieldOf(image, &Image::fillAmount);
}

Property<float> ValueOf(Ref<Slider> slider) {
    return PropertyOf(slider, &Slider::Value, &Slider::SetValue);
}

} // namespace drennholt
