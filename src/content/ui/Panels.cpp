/*
 * Puts screens together from scene objects. AddScreen makes a root, and the other functions hang a
 * child below the parent they are given, add the components that draw it or lay it out, and mostly
 * return a reference to build on. Text and images come from AddText and AddImage, on which panels,
 * cards, settings, rules and icons are built. No state is kept between calls. Within a row or
 * column the order of calls matters, since what is added later comes after what is there.
 */
#include "content/ui/Panels.h"

#include "engine/scene/Device.h"
#include "engine/ui/NeedsPointer.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScreenCanvas.h"
#include "engine/ui/Stack.h"
#include "platform/localisation/LocalisedLabel.h"

namespace drennholt::theme {

namespace {

constexpr float kHeaderHeight = 68;
constexpr Vec2 kTitleMark{6, 22};
constexpr Vec2 kCardPadding{kGap, 12};

} // namespace

SceneObject& AddScreen(std::string name, int sortOrder) {
    SceneObject& screen = World().Create(std::move(name));
    screen.Add<ScreenCanvas>(sortOrder);
    return screen;
}

SceneObject& AddBackdrop(SceneObject& parent, std::string name) {
    SceneObject& backdrop = AddRect(parent, std::move(name));
    backdrop.Add<Image>(kBackdrop).catchesPointers = true;
    backdrop.Add<CanvasGroup>();
    backdrop.Add<NeedsPointer>();
    return backdrop;
}

Panel AddPanel(SceneObject& parent, std::string name, std::string titleTerm, const Placement& placement) {
    SceneObject& root = AddRect(parent, std::move(name), placement);
    // Keeps a click on the panel from reaching what lies behind it. The corner marks below are a
    // second image on the same object.
    root.Add<Image>(kPanel).catchesPointers = true;
    root.Add<Outline>(kRule);
    root.Add<Image>(kFaded, Corners());
    root.Add<Column>();

    // Fixes the height alone; a width of 0 leaves it to the column to stretch the header across,
    // as with AddRule.
    SceneObject& header = AddRect(root, "Header", Placement::Sized(0, kHeaderHeight));
    header.Add<Row>(12.0f, Vec2(kMargin, 0));
    AddImage(header, "Mark", kAmber, {}, {.size = kTitleMark});
    // The title grows, which pushes whatever the caller adds to the header later to its right end.
    Label& title = AddText(header, "Title", std::move(titleTerm), kHeading, Placement::Growing());
    AddRule(root);

    // Takes the height that header and rule leave. Its padding across is kMargin like the
    // header's, so the content lines up with the title mark.
    SceneObject& body = AddRect(root, "Body", Placement::Growing());
    body.Add<Column>(kGap, Vec2(kMargin));
    // Panel holds plain references, so it must not be used after these objects are destroyed.
    return {root, header, title, body};
}

Panel AddPanel(SceneObject& parent, std::string name, std::string titleTerm, Vec2 size) {
    return AddPanel(parent, std::move(name), std::move(titleTerm), Placement::At(anchor::kCenter, {}, size));
}

SceneObject& AddCard(SceneObject& parent, std::string name, const Placement& placement) {
    // The plate sprite is white, so kRaised gives the card its colour. AddImage returns the
    // component, and Object() leads back to the object that carries it.
    SceneObject& card = AddImage(parent, std::move(name), kRaised, Plate(), placement).Object();
    card.Add<Row>(kGap, kCardPadding);
    return card;
}

SceneObject& AddRow(SceneObject& parent, std::string name, const Placement& placement, float spacing) {
    return AddRect(parent, std::move(name), placement).Add<Row>(spacing).Object();
}

SceneObject& AddColumn(SceneObject& parent, std::string name, const Placement& placement, float spacing) {
    return AddRect(parent, std::move(name), placement).Add<Column>(spacing).Object();
}

SceneObject& AddSetting(SceneObject& parent, std::string name, std::string term) {
    SceneObject& row = AddRow(parent, std::move(name), Placement::Sized(0, kControlHeight));
    // The name takes the free width, so a control added to the row afterwards sits at the right
    // end.
    AddText(row, "Name", std::move(term), kBody, Placement::Growing());
    return row;
}

void AddSpacer(SceneObject& parent) {
    AddRect(parent, "Spacer", Placement::Growing());
}

void AddRule(SceneObject& parent) {
    AddImage(parent, "Rule", kRule, {}, Placement::Sized(0, 1));
}

Label& AddText(SceneObject& parent, std::string name, std::string term, const Lettering& lettering,
               const Placement& placement) {
    SceneObject& object = AddRect(parent, std::move(name), placement);
    Label& label = object.Add<Label>("", lettering.format, lettering.color);
    label.shadow = lettering.shadow;
    // The translating component also applies the capitals. Without a term there is none, so the
    // label shows what the game sets, as it is written; a panel with an empty title term can be
    // filled through Panel::title.
    if (!term.empty())
        object.Add<LocalisedLabel>(std::move(term), lettering.capitals ? LocalisedLabel::Casing::Upper
                                                                       : LocalisedLabel::Casing::AsWritten);
    return label;
}

Image& AddImage(SceneObject& parent, std::string name, Color color, Sprite sprite,
                const Placement& placement) {
    return AddRect(parent, std::move(name), placement).Add<Image>(color, std::move(sprite));
}

Image& AddIcon(SceneObject& parent, std::string name, Sprite sprite, float size, Color color) {
    Image& icon = AddImage(parent, std::move(name), color, std::move(sprite),
                           Placement::At(anchor::kCenter, {}, Vec2(size)));
    // The box is square, but a sprite that is not keeps its proportions inside it.
    icon.keepsAspect = true;
    return icon;
}

} // namespace drennholt::theme
