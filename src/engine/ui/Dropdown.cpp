/*
 * Opens a list of options on a canvas of its own, and keeps the chosen index and the caption in
 * step. A click measures the field on the screen, `Open` converts that to the overlay's units and
 * places the list, and a click on a row goes through `SetValue`. The list is closed when the
 * options change or the control can no longer be used.
 */
#include "engine/ui/Dropdown.h"

#include "engine/render/Display.h"
#include "engine/scene/Device.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/ScreenCanvas.h"

namespace drennholt {

namespace {

constexpr int kOverlaySortOrder = 30'000;
constexpr float kScreenMargin = 16;

/// Below `field` or, when that is too little and above is more, above. All in canvas units.
Placement PlaceList(const Rect& field, float height, float canvasHeight) {
    const float roomBelow = field.min.y - kScreenMargin;
    const float roomAbove = canvasHeight - field.max.y - kScreenMargin;
    // Above is chosen only when the list does not fit below and has more room there. With 84 units
    // below and 924 above, a list of 200 goes above in full; if neither side is enough, it is cut
    // to the larger.
    const bool below = height <= roomBelow || roomBelow >= roomAbove;
    height = std::min(height, below ? roomBelow : roomAbove);
    return Placement::At(anchor::kBottomLeft, {field.min.x, below ? field.min.y - height : field.max.y},
                         {field.Size().x, height});
}

} // namespace

void Dropdown::SetOptions(std::vector<std::string> texts) {
    // The open rows stand for indices into the old options.
    Close();
    options = std::move(texts);
    SetValueSilently(0);
}

void Dropdown::SetValue(int index) {
    const int before = value;
    SetValueSilently(index);
    // Compared after the index has been checked, so one out of range counts as `kNone`, which
    // raises nothing.
    if (value != before && value != kNone)
        valueChanged(value);
}

void Dropdown::SetValueSilently(int index) {
    value = index >= 0 && index < std::ssize(options) ? index : kNone;
    if (caption)
        caption->SetText(value == kNone ? "" : options[value]);
}

void Dropdown::Close() {
    if (overlay)
        overlay->Destroy();
}

void Dropdown::OnClick(const Pointer& /*pointer*/) {
    if (const std::optional<Rect> bounds = ScreenBounds(Object()); bounds && makeList && !options.empty())
        Open(*bounds);
}

void Dropdown::OnLateFrame() {
    // A group can forbid the control, or its flag be cleared, without `OnDisable` being called;
    // this catches those cases.
    if (IsOpen() && !IsInteractable())
        Close();
}

void Dropdown::OnDisable() {
    // This override hides the one in `Control`, which still has to end a press under way.
    Control::OnDisable();
    Close();
}

void Dropdown::Open(const Rect& bounds) {
    Close();
    overlay = Object().AddChild("Options");
    const float scale = overlay->Add<ScreenCanvas>(kOverlaySortOrder).Scale();
    // Takes the clicks that land beside the list, so that they close it.
    overlay->Add<Button>().clicked.Connect(this, &Dropdown::Close);

    const float canvasHeight = Service<Display>().Size().y / scale;
    // From pixels that run down to units that run up. At a scale of 2 on a screen 1080 high, the
    // canvas is 540 high, and a field from 200 to 240 pixels lies between 420 and 440 units.
    const Rect field{{bounds.min.x / scale, canvasHeight - bounds.max.y / scale},
                     {bounds.max.x / scale, canvasHeight - bounds.min.y / scale}};
    const float rowHeight = field.Size().y;
    SceneObject& list = AddRect(
        *overlay, "List", PlaceList(field, rowHeight * static_cast<float>(options.size()), canvasHeight));

    for (int index = 0; Button * row : makeList(list, *this, rowHeight)) {
        // Each row keeps its own copy of the number, so `makeList` must return the buttons in the
        // order of the options.
        row->clicked.Connect(this, [this, chosen = index++] {
            Close();
            SetValue(chosen);
        });
    }
}

} // namespace drennholt
