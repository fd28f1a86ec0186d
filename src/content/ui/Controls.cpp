/*
 * Builds the theme's controls from scene objects. Each function makes a box under the given
 * parent, adds the engine's component, dresses the box with images, outlines and text, and links
 * those parts to the component's fields so that it can show, hide or move them. Most go through
 * AddControl, which sets the default height and the shared looks, while the bar and the input
 * field make their own box. Highlights are canvas groups laid over a control outside its layout,
 * and the sound of a press is connected by ClickWhenPressed.
 */
#include "content/ui/Controls.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Stack.h"

namespace drennholt::theme {

namespace {

constexpr Control::Looks kLooks{.pressed = {0.78f, 0.78f, 0.78f, 1}, .disabled = kWhite.WithAlpha(0.4f)};
constexpr Lettering kButtonCaption{.format = {.font = {.bold = true},
                                              .fontSize = 18,
                                              .smallestScale = kShrink,
                                              .alignment = anchor::kCenter,
                                              .letterSpacing = 0.08f,
                                              .lineHeight = 1.15f},
                                   .capitals = true};
constexpr Color kGlow = kAmber.WithAlpha(0.1f);
constexpr float kIconSize = 26;
constexpr float kTickBoxSize = 30;
constexpr float kTrackHeight = 6;
constexpr float kBarHeight = 10;
constexpr Vec2 kHandleSize{12, 32};

// A height of 0 means that none was given, so no control can ask for a height of 0. Sized(0, 116)
// keeps its 116, while an empty placement gets `height`. The placement is a copy, so the caller's
// own is not changed.
Placement WithHeight(Placement placement, float height) {
    if (placement.size.y == 0)
        placement.size.y = height;
    return placement;
}

// Works for a component that can be added without arguments and has `looks`.
template <class T>
T& AddControl(SceneObject& parent, std::string name, const Placement& placement) {
    T& control = AddRect(parent, std::move(name), WithHeight(placement, kControlHeight)).Add<T>();
    control.looks = kLooks;
    return control;
}

/// An object over `parent` that is seen while the control is hovered.
SceneObject& AddHighlight(Control& control, SceneObject& parent) {
    // Left out of the layout, so it covers `parent` instead of taking a place among its children.
    // Whatever the caller adds to the returned object fades together, as the control holds one
    // canvas group for it all.
    SceneObject& highlight = AddRect(parent, "Highlight", {.ignoresLayout = true});
    control.highlight = highlight.Add<CanvasGroup>();
    return highlight;
}

void ClickWhenPressed(Control& control) {
    // Not positional, so the click sounds the same wherever the camera is.
    AudioSource& source = control.Object().Add<AudioSource>(SoundSettings{.positional = false});
    // On the press and not on the click, so it is heard even when the pointer slides off before
    // letting go.
    control.pointerDown.Connect(&source, [&source] { source.PlayOneShot(AudioClip::Load("ui_click")); });
}

/// The sunken box of whatever the player fills in. Returns its highlight.
CanvasGroup& DressAsField(SceneObject& box) {
    box.Add<Image>(kSunken);
    box.Add<Outline>(kEdge);
    // Returned instead of linked here, because the box need not be the control: a toggle's box is
    // a child of it, and an input field is added only after its box is dressed.
    SceneObject& highlight = AddRect(box, "Highlight", {.ignoresLayout = true});
    highlight.Add<Outline>(kAmber);
    return highlight.Add<CanvasGroup>();
}

Label& AddOptionText(SceneObject& row, Color color) {
    // The closed dropdown and the rows of its list share this layout, so their texts begin at the
    // same distance from the edge.
    row.Add<Row>(kSmallGap, Vec2(kGap, 0));
    Label& text = AddText(row, "Caption", "", kBody.Colored(color), Placement::Growing());
    // Options are shown letter for letter, so markup in one is not acted on.
    text.richText = false;
    return text;
}

// Builds the open list for a dropdown and returns its buttons in the order of the options, so a
// button's index is the value that it stands for.
std::vector<Button*> MakeOptionList(SceneObject& list, const Dropdown& dropdown, float rowHeight) {
    list.Add<Image>(kRaised);
    SceneObject& column = AddList(list, "Scroll", {});
    // Without gaps an option starts at its index times `rowHeight`, which the scrolling below
    // counts on.
    column.Get<Column>()->spacing = 0;
    // Made after the scrolling column, so the edge lies over the rows.
    list.AddChild("Edge").Add<Outline>(kAmber);

    std::vector<Button*> rows;
    for (const std::string& option : dropdown.Options()) {
        // The rows made so far give the index of this option: with a value of 2, the third option
        // finds two rows. `ssize` keeps the comparison signed.
        const bool chosen = std::ssize(rows) == dropdown.Value();
        Button& row = AddControl<Button>(column, "Option", Placement::Sized(0, rowHeight));
        AddHighlight(row, row.Object()).Add<Image>(kGlow);
        AddOptionText(row.Object(), chosen ? kAmber : kPaper).SetText(option);
        if (chosen)
            AddIcon(row.Object(), "Tick", Icon("check"), kBody.format.fontSize, kAmber);
        ClickWhenPressed(row);
        rows.push_back(&row);
    }
    // Aims one row above the chosen option, so that its neighbour shows too. With a value of 4 and
    // rows 50 high it scrolls to 150, where option 3 begins.
    column.GetInParents<ScrollList>()->ScrollTo(rowHeight * static_cast<float>(dropdown.Value() - 1));
    return rows;
}

} // namespace

Button& AddButton(SceneObject& parent, std::string name, std::string term, ButtonKind kind,
                  const Placement& placement) {
    Button& button = AddControl<Button>(parent, std::move(name), placement);
    SceneObject& object = button.Object();
    // Whatever a caller adds later, such as a coin, joins the caption in this centred row.
    object.Add<Row>(kSmallGap, Vec2(kMargin, 0), anchor::kCenter);
    ClickWhenPressed(button);

    // Dark letters suit the amber plate of a primary button. The other kinds replace the colour
    // below.
    Color ink = kInk;
    if (kind == ButtonKind::Primary) {
        object.Add<Image>(kAmber, Plate());
        AddHighlight(button, object).Add<Image>(kWhite.WithAlpha(0.25f), Plate());
    } else {
        const bool danger = kind == ButtonKind::Danger;
        const Color lit = danger ? kDanger : kAmber;
        ink = danger ? kDanger : kPaper;
        // The fill goes first and the edge over it. The highlight repeats the pair in the lit
        // colour, with a fill as faint as `kGlow`.
        object.Add<Image>(kRaised, Plate());
        object.Add<Image>(danger ? kDanger.WithAlpha(0.6f) : kEdge, PlateEdge());
        SceneObject& highlight = AddHighlight(button, object);
        highlight.Add<Image>(lit.WithAlpha(kGlow.a), Plate());
        highlight.Add<Image>(lit, PlateEdge());
    }
    // Added after the highlight, so the letters stay on top of it.
    AddText(object, "Caption", std::move(term), kButtonCaption.Colored(ink));
    return button;
}

Button& AddIconButton(SceneObject& parent, std::string name, Sprite icon) {
    Button& button = AddControl<Button>(parent, std::move(name),
                                        Placement::At(anchor::kTopRight, {}, Vec2(kControlHeight)));
    // Copies the icon, because the next line moves it away. The lit icon has the same size and
    // place, so it covers this one.
    AddIcon(button.Object(), "Icon", icon, kIconSize);
    AddIcon(AddHighlight(button, button.Object()), "Lit", std::move(icon), kIconSize, kAmber);
    ClickWhenPressed(button);
    return button;
}

Button& AddCloseButton(const Panel& panel) {
    Button& button = AddIconButton(panel.header, "Close", Icon("close"));
    // So that the cross, and not the clear space around it, lines up with the margin.
    button.Object().Get<AnchoredRect>()->anchoredPosition.x = (kControlHeight - kIconSize) / 2;
    return button;
}

Toggle& AddToggle(SceneObject& parent, std::string name, std::string term, const Placement& placement) {
    Toggle& toggle = AddControl<Toggle>(parent, std::move(name), placement);
    toggle.Object().Add<Row>(12.0f);
    ClickWhenPressed(toggle);

    // Only the box is dressed as a field, but the toggle sits on the whole row, so its caption
    // belongs to the control too.
    SceneObject& box = AddRect(toggle.Object(), "Box", {.size = Vec2(kTickBoxSize)});
    toggle.highlight = DressAsField(box);
    SceneObject& mark = AddImage(box, "Mark", kAmber).Object();
    AddIcon(mark, "Tick", Icon("check"), kTickBoxSize - kSmallGap, kInk);
    // The group is on the mark, so the amber square and the tick come and go as one.
    toggle.mark = mark.Add<CanvasGroup>();
    AddText(toggle.Object(), "Caption", std::move(term));
    return toggle;
}

Slider& AddSlider(SceneObject& parent, std::string name, const Placement& placement) {
    Slider& slider = AddControl<Slider>(parent, std::move(name), placement);
    // Anchored from side to side, so a width of 0 means the full width. Only the track is thin;
    // the slider around it keeps the height of a control and is easier to hit.
    const Placement across{
        .anchorMin = anchor::kLeft, .anchorMax = anchor::kRight, .size = {0, kTrackHeight}};
    SceneObject& track = AddImage(slider.Object(), "Track", kRule, {}, across).Object();
    slider.fill = AddImage(track, "Fill", kAmber).Object().Get<AnchoredRect>();

    // A child of the track, like the fill, so both are placed relative to its width.
    SceneObject& handle =
        AddImage(track, "Handle", kPaper, {}, Placement::At(anchor::kCenter, {}, kHandleSize)).Object();
    AddHighlight(slider, handle).Add<Image>(kAmber);
    slider.handle = handle.Get<AnchoredRect>();
    return slider;
}

Slider& AddBar(SceneObject& parent, std::string name, const Placement& placement) {
    // Has a lower default height than the other controls and needs neither their looks nor their
    // sound, so it does not use AddControl.
    SceneObject& track =
        AddImage(parent, std::move(name), kRule, {}, WithHeight(placement, kBarHeight)).Object();
    Slider& bar = track.Add<Slider>();
    bar.interactable = false;
    // Lets presses through to what lies behind, so a click on the bar of an upgrade row still
    // reaches the card.
    track.Add<CanvasGroup>().catchesPointers = false;
    bar.fill = AddImage(track, "Fill", kAmber).Object().Get<AnchoredRect>();
    return bar;
}

Dropdown& AddDropdown(SceneObject& parent, std::string name, const Placement& placement) {
    Dropdown& dropdown = AddControl<Dropdown>(parent, std::move(name), placement);
    dropdown.highlight = DressAsField(dropdown.Object());
    dropdown.caption = AddOptionText(dropdown.Object(), kPaper);
    AddIcon(dropdown.Object(), "Arrow", Icon("chevron_down"), kIconSize, kAmber);
    // Handed over as a function, so options and value are read when the list is made and not now.
    dropdown.makeList = MakeOptionList;
    ClickWhenPressed(dropdown);
    return dropdown;
}

InputField& AddInputField(SceneObject& parent, std::string name, std::string placeholderTerm,
                          const Placement& placement) {
    // The field draws its own text, so its box has to be there first.
    SceneObject& box = AddRect(parent, std::move(name), WithHeight(placement, kControlHeight));
    const Ref<CanvasGroup> highlight = DressAsField(box);
    InputField& field = box.Add<InputField>();
    field.highlight = highlight;
    field.looks.disabled = kLooks.disabled;
    field.font = kTerminal.format.font;
    field.fontSize = kTerminal.format.fontSize;
    field.padding = kGap;
    field.textColor = kPaper;
    field.caretColor = kAmber;

    // Inset by the same gap as the field's padding and in the same font, so the hint stands where
    // the typed text will.
    Label& hint = AddText(box, "Placeholder", std::move(placeholderTerm),
                          kTerminal.Aligned(anchor::kLeft).Colored(kFaded.WithAlpha(0.7f)),
                          Placement::Inset({kGap, 0}));
    field.placeholder = hint.Object().Add<CanvasGroup>();
    return field;
}

SceneObject& AddList(SceneObject& parent, std::string name, const Placement& placement,
                     ScrollList::Direction direction) {
    SceneObject& window = AddRect(parent, std::move(name), placement);
    window.Add<ScrollList>(direction).barColor = kFaded;
    // AddColumn and AddRow have the same signature, so one call below serves both directions.
    const auto addStack = direction == ScrollList::Direction::Vertical ? AddColumn : AddRow;
    // Returns the stack and not the window. Callers find the `ScrollList` on its parent.
    return addStack(window, "Entries", {}, kSmallGap);
}

} // namespace drennholt::theme
