/*
 * Builds the parts of the heads-up display: touch stick and buttons, key caps and hints, a ring
 * that fills, and a marker on a thing in the scene. The touch controls and the key hints each
 * carry a `ShownFor` with their input scheme, so both can be built at once and the one in use
 * shows. The functions link the images and labels that they make to the engine or game component
 * that drives them.
 */
#include "content/ui/Hud.h"

#include "engine/ui/KeyButton.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ShownFor.h"
#include "engine/ui/Stack.h"
#include "engine/ui/TouchStick.h"

namespace drennholt::theme {

namespace {

/// The part of the screen in which a thumb walks and does not look.
constexpr Vec2 kStickArea{0.4f, 0.7f};
constexpr Vec2 kStickRestingPlace{180, 170};
constexpr float kStickSize = 190;
constexpr float kKnobSize = 76;
constexpr float kKnobAlpha = 0.22f;
constexpr float kIconShare = 0.5f;
constexpr Color kFaintPaper = kPaper.WithAlpha(0.55f);

constexpr float kKeyCapSize = 30;
constexpr float kHoldRingMargin = 14;
constexpr float kViewfinderSize = 44;

// Both anchors are the same point, so the result is a square of fixed size whose middle lies at
// `offset` from it. The values follow the order of Placement's members: anchors, pivot, position,
// size.
Placement Centered(Vec2 point, Vec2 offset, float size) {
    return {point, point, anchor::kCenter, offset, Vec2(size)};
}

void AddStick(SceneObject& parent) {
    TouchStick& stick = AddRect(parent, "Stick", {.anchorMax = kStickArea}).Add<TouchStick>();
    SceneObject& base = AddImage(stick.Object(), "Base", kSmoke.WithAlpha(kSmoke.a / 2), Icon("disc"),
                                 Centered(anchor::kBottomLeft, kStickRestingPlace, kStickSize))
                            .Object();
    base.Add<Image>(kFaintPaper, Icon("stick"));
    // A child of the base, so it travels along when the base moves.
    SceneObject& knob = AddIcon(base, "Knob", Icon("disc"), kKnobSize, kPaper.WithAlpha(kKnobAlpha)).Object();
    knob.Add<Image>(kFaintPaper, Icon("ring"));

    stick.base = base.Get<AnchoredRect>();
    stick.knob = knob.Get<AnchoredRect>();
    // Sits on the knob, so the lit ring follows the thumb.
    stick.highlight = AddImage(knob, "Highlight", kAmber, Icon("ring_bold")).Object().Add<CanvasGroup>();
}

} // namespace

SceneObject& AddTouchControls(SceneObject& parent) {
    SceneObject& controls = AddRect(parent, "TouchControls");
    controls.Add<ShownFor>(InputScheme::Touch);
    // Fills the whole rectangle and is added before the stick. The stick then lies over it and
    // takes the touches in its own corner.
    AddRect(controls, "LookArea").Add<LookArea>();
    AddStick(controls);
    return controls;
}

Button& AddTouchButton(SceneObject& parent, std::string name, Key key, Sprite icon, Vec2 corner, Vec2 offset,
                       float size) {
    SceneObject& object =
        AddImage(parent, std::move(name), kSmoke, Icon("disc"), Centered(corner, offset, size)).Object();
    object.Add<Image>(kFaintPaper, Icon("ring"));
    // The icon is copied here, as the lit one below takes the original. Both are half the button's
    // size: 50 on a button of 100.
    AddIcon(object, "Icon", icon, size * kIconShare);

    // A full disc with its own icon in dark ink, which covers the plain button while lit.
    SceneObject& highlight = AddImage(object, "Highlight", kAmber, Icon("disc")).Object();
    AddIcon(highlight, "Lit", std::move(icon), size * kIconShare, kInk);
    Button& button = object.Add<KeyButton>(key);
    button.highlight = highlight.Add<CanvasGroup>();
    return button;
}

SceneObject& AddKeyCap(SceneObject& parent, Key key, Placement placement) {
    const std::string caption = KeyCaption(key);
    // Replaces any height that the caller gave, so caps look alike everywhere. The width is kept
    // if it was set.
    placement.size.y = kKeyCapSize;
    // A letter's cap is square, so it keeps its size when the text beside it wraps and squeezes the row.
    if (placement.size.x == 0 && caption.size() == 1)
        placement.size.x = kKeyCapSize;
    SceneObject& cap = AddImage(parent, "Cap", kSmoke, {}, placement).Object();
    cap.Add<ShownFor>(InputScheme::KeyboardAndMouse);
    cap.Add<Outline>(kFaintPaper);
    // The padding gives longer captions their width: 10 on each side of the text.
    cap.Add<Row>(0.0f, Vec2(10, 0), anchor::kCenter);
    AddText(cap, "Key", "", kFigure.Sized(kCaption.format.fontSize)).SetText(caption);
    return cap;
}

SceneObject& AddKeyHint(SceneObject& parent, Key key, std::string term, const Placement& placement) {
    SceneObject& hint = AddRow(parent, "KeyHint", placement, kSmallGap);
    // The cap hides itself already. This one takes the caption away with it.
    hint.Add<ShownFor>(InputScheme::KeyboardAndMouse);

    AddKeyCap(hint, key);
    AddText(hint, "Caption", std::move(term), kCaption.Colored(kPaper).Shadowed());
    return hint;
}

Image& AddHoldRing(SceneObject& parent, std::string name) {
    // The inset is negative, so the ring reaches 14 beyond its parent on each side: around a
    // button of 60 it is 88 across.
    Image& ring =
        AddImage(parent, std::move(name), kAmber, Icon("ring_bold"), Placement::Inset(-kHoldRingMargin));
    ring.fill = Image::Fill::Radial;
    // Starts empty. The caller raises it through the returned image.
    ring.fillAmount = 0;
    return ring;
}

HudMarker& AddMarker(SceneObject& thing, std::string name) {
    SceneObject& object = thing.AddChild(std::move(name));
    HudMarker& marker = object.Add<HudMarker>();
    AddImage(object, "Viewfinder", kAmber, Corners(), Centered(anchor::kCenter, {}, kViewfinderSize));

    // Half the viewfinder is 22, so the tag starts a small gap past its right edge.
    const Placement beside = Placement::At(anchor::kLeft, {kViewfinderSize / 2 + kSmallGap, 0});
    SceneObject& tag = AddImage(object, "Tag", kSmoke, {}, beside).Object();
    tag.Add<Column>(0.0f, Vec2(kSmallGap, 2));
    // Both labels start empty and are handed to the marker, with the name above the value.
    marker.nameLabel = AddText(tag, "Name", "", kBody.Sized(kCaption.format.fontSize));
    marker.valueLabel = AddText(tag, "Value", "", kFigure.Sized(kBody.format.fontSize).Colored(kAmber));
    return marker;
}

} // namespace drennholt::theme
