#include "content/items/ItemHud.h"

#include "content/ui/Hud.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/ShownFor.h"
#include "engine/ui/Stack.h"
#include "game/items/Inventory.h"
#include "game/player/Tags.h"
#include "game/player/hands/FlashlightSystem.h"
#include "game/player/interaction/InteractionButtonInfo.h"
#include "game/player/interaction/InteractionRaycaster.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr std::array kSlotKeys{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5};
constexpr float kSlotSize = 68;
constexpr float kSlotMargin = 7;

/// Where something to press goes, from the bottom right corner: for a thumb, and as a key's hint.
struct ActionPlace {
    Key key;
    Vec2 button;
    float size;
    Vec2 hint;
};

constexpr ActionPlace kUse{Key::MouseLeft, {-212, 200}, 104, {-kMargin, kMargin + 34}};
constexpr ActionPlace kDrop{Key::Q, {-190, 318}, 72, {-kMargin, kMargin}};
constexpr Vec2 kInteractPlace{-324, 150};
constexpr float kInteractSize = 104;

SceneObject& AddTagged(SceneObject& parent, const char* tag, const Placement& placement = {}) {
    SceneObject& object = AddRect(parent, tag, placement);
    object.SetTag(tag);
    return object;
}

Button& AddThumbButton(SceneObject& parent, std::string_view icon, Vec2 offset, float size) {
    Button& button =
        AddTouchButton(parent, "Button", Key::None, Icon(icon), anchor::kBottomRight, offset, size);
    button.Object().Add<ShownFor>(InputScheme::Touch);
    return button;
}

/// A button for touch and a hint for the keyboard, under one object that the game shows and hides.
Button& AddAction(SceneObject& main, const char* tag, const ActionPlace& place, std::string_view icon,
                  std::string term) {
    SceneObject& action = AddTagged(main, tag);
    Button& button = AddThumbButton(action, icon, place.button, place.size);
    button.Object().Add<KeyShortcut>(place.key);
    AddKeyHint(action, place.key, std::move(term), Placement::At(anchor::kBottomRight, place.hint));
    return button;
}

/// A word on a dark ground of its own size.
SceneObject& AddNote(SceneObject& parent, std::string term, const Placement& placement) {
    SceneObject& note = AddImage(parent, "Note", kSmoke, {}, placement).Object();
    note.Add<Row>(0.0f, Vec2(kSmallGap, 2));
    return AddText(note, "Text", std::move(term), kCaption.Colored(kAmber)).Object();
}

ItemSlot& AddSlot(SceneObject& bar, Key key) {
    SceneObject& object = AddRect(bar, "Slot" + KeyCaption(key), Placement::Sized(kSlotSize, kSlotSize));
    ItemSlot& slot = object.Add<ItemSlot>();
    slot.unselectedIcon = Icon("slot");
    slot.selectedIcon = Icon("slot_selected");
    slot.slotBody = object.Add<Image>();
    slot.slotButton = object.Add<Button>();
    object.Add<KeyShortcut>(key);

    slot.slotItemImage = AddImage(object, "Item", kWhite, {}, Placement::Inset(kSlotMargin));
    slot.slotItemImage->keepsAspect = true;

    Label& caption =
        AddText(object, "Key", "", kFigure.Sized(13).Shadowed(), Placement::At(anchor::kTopLeft, {5, -2}));
    caption.SetText(KeyCaption(key));
    caption.Object().Add<ShownFor>(InputScheme::KeyboardAndMouse);
    return slot;
}

Inventory& AddHotBar(SceneObject& main) {
    SceneObject& bar = AddRow(main, "HotBar", Placement::At(anchor::kBottom, {0, kMargin}));
    Inventory& inventory = bar.Add<Inventory>();
    inventory.canvasGroup = bar.Add<CanvasGroup>();
    inventory.audioItem = bar.Add<AudioSource>(SoundSettings{.positional = false, .volume = 0.8f});
    for (const Key key : std::span(kSlotKeys).first(kSlotKeys.size() - 1))
        inventory.itemSlots.emplace_back(AddSlot(bar, key));
    inventory.extraSlot = AddSlot(bar, kSlotKeys.back());
    inventory.extraSlot->Object().SetActive(false);
    return inventory;
}

void AddActions(const PlayerHud& hud, Inventory& inventory) {
    AddAction(hud.main, kDropButtonTag, kDrop, "drop", "Items/Drop")
        .clicked.Connect(&inventory, &Inventory::DropCurrentlySelectedSong);
    AddAction(hud.main, kRadioButtonTag, kUse, "song", "Items/PlayRadio")
        .clicked.Connect(&inventory, &Inventory::DropCurrentlySelectedSong);
    AddAction(hud.main, kBatButtonTag, kUse, "swing", "Items/Swing");
    AddAction(hud.main, kFlashlightButtonTag, kUse, "flashlight", "Items/Switch");
    AddKeyHint(hud.keyHints, FlashlightSystem::kKey, "Items/Light");

    SceneObject& walkie =
        *AddAction(hud.main, kWalkieButtonTag, kUse, "walkie", "Items/Switch").Object().Parent();
    AddNote(walkie, "WalkieOff", Placement::At(anchor::kBottom, {0, kMargin + kSlotSize + kGap}))
        .SetTag(kWalkieTextTag);

    // Under the stamina bar.
    AddTagged(hud.main, kFlashOnTag, Placement::At(anchor::kTopLeft, {76, -100}, Vec2(30)))
        .Add<Image>(kAmber, Icon("flashlight"));
}

void AddInteraction(SceneObject& main) {
    SceneObject& interact = AddTagged(main, kButtonInteractTag);

    // Around the crosshair, where no thumb covers it.
    AddIcon(interact, "Shade", Icon("ring_bold"), 30, kSmoke);
    SceneObject& ring = AddIcon(interact, "Ring", Icon("ring_bold"), 26, kPaper).Object();
    AddHoldRing(ring, kInteractFillTag).Object().SetTag(kInteractFillTag);

    SceneObject& prompt = AddImage(interact, "Prompt", kSmoke, Plate(),
                                   {anchor::kCenter, anchor::kCenter, anchor::kTop, {0, -64}, {0, 46}})
                              .Object();
    prompt.Add<Row>(10.0f, Vec2(12, 0)).stretches = false;
    AddKeyCap(prompt, InteractionRaycaster::kKey);
    AddText(prompt, kTextScreenTag, "").Object().SetTag(kTextScreenTag);

    SceneObject& hold = AddRect(interact, "HoldIndicator");
    AddNote(hold, "Items/Hold", Placement::At(anchor::kCenter, {0, -49}));
    const Vec2 underButton = kInteractPlace - Vec2(0, kInteractSize / 2 + 14);
    AddImage(hold, "Bar", kAmber, {},
             {anchor::kBottomRight, anchor::kBottomRight, anchor::kCenter, underButton, {54, 10}})
        .Object()
        .Add<ShownFor>(InputScheme::Touch);

    Button& button = AddThumbButton(interact, "hand", kInteractPlace, kInteractSize);
    button.Object().Add<InteractionButtonInfo>().HoldIndicator = hold;
}

} // namespace

void WireItemHud(const PlayerHud& hud) {
    AddActions(hud, AddHotBar(hud.main));
    AddInteraction(hud.main);
}

} // namespace drennholt
