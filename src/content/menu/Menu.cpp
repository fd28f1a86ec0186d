/*
 * Builds the main menu's scene in one pass: the set with the employee, the MenuController, then
 * the page, the dialogs, the toast and the black cover. The builders share the controller: they
 * store their objects in its fields, and most buttons call its methods. Dialogs are created hidden
 * and filled afterwards. The order in WireMenu matters, as the controller must exist before the
 * pages, and the main page must be built before the store, which connects a button that the page
 * returns. The lobby's contents are built by WireLobby and joined to the menu through its dialog.
 */
#include "content/CareerScreens.h"
#include "content/menu/FrontEnd.h"
#include "content/menu/Lobby.h"
#include "content/menu/MenuSet.h"
#include "content/store/StoreScreens.h"
#include "content/ui/Controls.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/NeedsPointer.h"
#include "engine/ui/Stack.h"
#include "game/lobby/RoomManager.h"
#include "game/menu/CharacterMenuRotation.h"
#include "game/menu/FPSDropdown.h"
#include "game/menu/FadeInOneSec.h"
#include "game/menu/LanguageDropdown.h"
#include "game/menu/LobbyHintPopUp.h"
#include "game/menu/MenuController.h"
#include "game/menu/OutsideLinks.h"
#include "game/menu/QualityDropdown.h"
#include "game/profile/CharacterLimit.h"
#include "game/profile/CurrencyUI.h"
#include "game/profile/ProfileKeys.h"
#include "game/widgets/MenuNotificationSystem.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr float kSideWidth = 340;
// The width for the settings and the name change; the lobby passes its own size.
constexpr Vec2 kDialogSize{560, 0};

/// The pop-in panels: a backdrop over everything, and the panel's box in its middle, which is what scales.
struct Dialog {
    SceneObject& backdrop;
    Panel panel;
};

// The caller supplies what closing means, and the close button and Escape both run it, because the
// shortcut sits on the button. The dialog is returned already hidden, so callers fill it while it
// is out of sight.
Dialog AddDialog(SceneObject& screen, std::string name, std::string titleTerm, Vec2 size,
                 MenuController& menu, std::function<void()> close) {
    SceneObject& backdrop = AddBackdrop(screen, std::move(name));
    const Panel panel = AddPanel(backdrop, "Box", std::move(titleTerm), size);
    Button& closing = AddCloseButton(panel);
    closing.clicked.Connect(&menu, std::move(close));
    closing.Object().Add<KeyShortcut>(Key::Escape);
    backdrop.SetActive(false);
    return {backdrop, panel};
}

// Takes a MenuController method without arguments: with &MenuController::OpenSilver, a click runs
// menu.OpenSilver().
Button& AddMenuButton(SceneObject& parent, std::string name, std::string term, MenuController& menu,
                      void (MenuController::*action)(), ButtonKind kind = ButtonKind::Plain) {
    Button& button = AddButton(parent, std::move(name), std::move(term), kind);
    // `action` is captured by value because it is a parameter and gone once this function returns;
    // the menu is captured by reference and has to outlive the button.
    button.clicked.Connect(&menu, [&menu, action] { (menu.*action)(); });
    return button;
}

// The amount starts empty. CurrencyUI sits on the text's own object and is told by `currency`
// which balance it stands for, so another currency needs one more call and no new code.
void AddBalance(SceneObject& parent, std::string name, std::string_view currency, std::string_view icon) {
    SceneObject& row = AddRow(parent, std::move(name), {}, kSmallGap);
    AddIcon(row, "Icon", Icon(icon), 28);
    AddText(row, "Amount", "", kFigure).Object().Add<CurrencyUI>(currency);
}

/// Returns the button that opens the PC edition's pop-up.
Button& WireMainPage(SceneObject& screen, MenuController& menu) {
    SceneObject& page = AddRect(screen, "Main");
    page.Add<NeedsPointer>();
    menu.mainPanel = page;

    // Dragging anywhere off the buttons turns the employee round.
    AddRect(page, "Turn").Add<LookArea>();

    // The column is stretched between the bottom and top anchors, so its height is relative: the
    // negative value takes one margin off each end. With a margin of 40 on a page 1080 high, the
    // column would be 1000 high. The width is absolute, as both anchors have x = 0.
    SceneObject& left = AddColumn(page, "Left",
                                  {.anchorMin = {0, 0},
                                   .anchorMax = {0, 1},
                                   .pivot = anchor::kLeft,
                                   .anchoredPosition = {kMargin, 0},
                                   .size = {kSideWidth, -2 * kMargin}},
                                  kSmallGap);
    // The controller gets the rectangles of the left column, the top row and the bottom row in
    // three lists, one for each direction. A block added to the page has to join one of them to
    // move with the rest.
    menu.toMoveLeft.push_back(*left.Get<AnchoredRect>());
    AddText(left, "Company", "Menu/Company", kCaption.Colored(kAmber));
    AddText(left, "Title", "Menu/Title", kTitle.Aligned(anchor::kTopLeft));
    // Takes up the free height, which keeps the titles at the top and pushes the buttons to the
    // bottom.
    AddSpacer(left);
    Button& single = AddButton(left, "SinglePlayer", "Menu/SinglePlayer", ButtonKind::Primary);
    single.Object().Add<KeyShortcut>(Key::Enter);
    // The two start buttons get no click handler here, unlike the ones below: the controller is
    // given the buttons themselves.
    menu.singlePlayerStartButton = single;
    menu.multiplayerStartButton = AddButton(left, "Multiplayer", "Menu/Multiplayer");
    AddMenuButton(left, "Store", "Menu/Store", menu, &MenuController::OpenSilver);
    // Skins, Upgrades and, further down, Rewards go into this list; Store, Settings and Contracts
    // stay out of it.
    menu.buttonsDeactivate.push_back(
        AddMenuButton(left, "Skins", "Menu/Skins", menu, &MenuController::OpenSkinPanel));
    menu.buttonsDeactivate.push_back(
        AddMenuButton(left, "Upgrades", "Menu/Upgrades", menu, &MenuController::OpenUpgradePanel));
    AddMenuButton(left, "Settings", "Menu/Settings", menu, &MenuController::ShowConfiguration);
    WireContractBoard(screen, AddButton(left, "Contracts", "Menu/Contracts"));

    // Points at the way in, until the first shift is done.
    SceneObject& finger = AddRow(single.Object(), "Finger",
                                 {.anchorMin = {1, 0.5f},
                                  .anchorMax = {1, 0.5f},
                                  .pivot = anchor::kLeft,
                                  .anchoredPosition = {kGap, 0},
                                  .ignoresLayout = true},
                                 kSmallGap);
    // The row starts just past the button's right edge, so the arrow has to point left, back at
    // it. `ignoresLayout` keeps the button from arranging the row among its own contents.
    AddIcon(finger, "Arrow", Icon("chevron_left"), 32, kAmber);
    AddText(finger, "Hint", "Menu/StartHere", kCaption.Colored(kAmber).Shadowed());
    finger.SetActive(false);
    menu.fingerTutorial = finger;

    // Offsets run from the anchored corner, with y upwards: both are negative here to move inwards
    // from the top right, while the bottom row needs a positive y.
    SceneObject& top = AddRow(page, "Top", Placement::At(anchor::kTopRight, {-kMargin, -kMargin}), kGap);
    menu.toMoveUp.push_back(*top.Get<AnchoredRect>());
    AddBalance(top, "Silver", kSilver, "reward_silver");
    AddBalance(top, "Gold", kGold, "reward_gold");
    SceneObject& badge = AddCard(top, "Badge");
    AddIcon(badge, "Icon", Icon("body"), 28, kFaded);
    menu.nameText = AddText(badge, "Name", "", kFigure);
    AddIconButton(badge, "Rename", Icon("chevron_right")).clicked.Connect(&menu, [&menu] {
        menu.OpenNameChange();
    });

    WireIdBadge(page);

    SceneObject& bottom =
        AddRow(page, "Bottom", Placement::At(anchor::kBottomRight, {-kMargin, kMargin}), kGap);
    menu.toMoveRight.push_back(*bottom.Get<AnchoredRect>());
    const OutsideLinks& links = Service<OutsideLinks>();
    // An address that is not set hides its button.
    if (!links.discord.empty())
        AddMenuButton(bottom, "Discord", "Menu/Discord", menu, &MenuController::OpenDiscord);
    if (!links.steam.empty())
        AddMenuButton(bottom, "Steam", "Menu/Steam", menu, &MenuController::OpenSteam);
    if (!links.instagram.empty())
        AddMenuButton(bottom, "Instagram", "Menu/Instagram", menu, &MenuController::OpenInstagram);
    // Left without a handler, because the pop-up it opens is not built yet. WireStoreSeams
    // connects it later, which is why the button is returned.
    Button& pcEdition = AddButton(bottom, "PcEdition", "Menu/PcEdition");
    menu.buttonsDeactivate.push_back(AddMenuButton(bottom, "Rewards", "Menu/Rewards", menu,
                                                   &MenuController::ShowAdsMenu, ButtonKind::Primary));
    return pcEdition;
}

void WireSettings(SceneObject& screen, MenuController& menu) {
    const Dialog dialog = AddDialog(screen, "Settings", "Menu/SettingsTitle", kDialogSize, menu,
                                    [&menu] { menu.CloseConfiguration(); });
    // It stays on the screen when the page is hidden, so the backdrop would only dim the set.
    dialog.backdrop.Get<Image>()->color = kClear;
    // The controller needs both: the backdrop to switch the dialog on and off, and the box to
    // scale.
    menu.configurationsPanel = dialog.backdrop;
    menu.configurationObject = dialog.panel.root;
    SceneObject& body = dialog.panel.body;

    // One object carries the dropdown components and the version text's component. The widgets
    // themselves lie in rows of the body beside it, so each component is handed its own.
    SceneObject& settings = body.AddChild("Dropdowns");
    settings.Add<FPSDropdown>().fpsDropdown =
        AddDropdown(AddSetting(body, "FrameRate", "Menu/FrameRate"), "Choice", Placement::Sized(220, 0));
    settings.Add<QualityDropdown>().qualityDropdown =
        AddDropdown(AddSetting(body, "Quality", "Menu/Quality"), "Choice", Placement::Sized(220, 0));
    settings.Add<LanguageDropdown>().languageDropdown =
        AddDropdown(AddSetting(body, "Language", "Menu/Language"), "Choice", Placement::Sized(220, 0));
    AddRule(body);
    SceneObject& version = AddRow(body, "Version");
    AddText(version, "Caption", "Menu/Version", kCaption, Placement::Growing());
    settings.Add<GameVersionText>().versionText = AddText(version, "Number", "", kCaption);
}

void WireNameChange(SceneObject& screen, MenuController& menu) {
    // Save and Enter lead to SetNewName, the close button and Escape to CloseNameChange.
    const Dialog dialog = AddDialog(screen, "NameChange", "Menu/NameChangeTitle", kDialogSize, menu,
                                    [&menu] { menu.CloseNameChange(); });
    menu.panelNameChange = dialog.backdrop;
    menu.nameChangeObject = dialog.panel.root;
    AddText(dialog.panel.body, "Text", "Menu/NameChangeText",
            kBody.Colored(kFaded).Aligned(anchor::kTopLeft));
    InputField& field = AddInputField(dialog.panel.body, "Field", "NameCreator/Placeholder");
    // The length is held by a component on the field's object, unlike the lobby's fields, which
    // set `characterLimit` directly.
    field.Object().Add<CharacterLimit>(field);
    menu.nameInput = field;
    Button& save = AddMenuButton(dialog.panel.body, "Save", "Menu/SaveName", menu,
                                 &MenuController::SetNewName, ButtonKind::Primary);
    save.Object().Add<KeyShortcut>(Key::Enter);
}

/// The store's panels: each a screen of its own, which the menu opens and closes. `pcEdition` opens the
/// PC edition's pop-up.
void WireStoreSeams(MenuController& menu, SceneObject& employee, Button& pcEdition) {
    // The shop's previews are what the employee wears.
    WireSkinShop(menu, &employee);
    WireUpgradeShop(menu);
    WireStore(menu);
    // The pop-up has its own component, so this click goes straight to it and bypasses the
    // MenuController.
    OffersPopUpSystem& offer = WirePcOffer();
    pcEdition.clicked.Connect(&offer, &OffersPopUpSystem::ShowSteamPopUp);
}

/// What the lobby fills in.
void WireSeams(SceneObject& screen, MenuController& menu) {
    // Closing the lobby leaves it.
    const auto lobbyRooms = std::make_shared<Ref<RoomManager>>();
    // The dialog needs its close action before the RoomManager exists, and the manager needs the
    // dialog's backdrop. The shared reference breaks that circle: the handler keeps a copy of the
    // pointer, and the manager is filled in after WireLobby returns. The size must stay equal to
    // that of the room's box in WireRoomPanel.
    const Dialog lobby = AddDialog(screen, "Lobby", "Menu/LobbyTitle", {760, 480}, menu, [lobbyRooms] {
        // Empty until WireLobby has returned; closing then does nothing.
        if (*lobbyRooms)
            (*lobbyRooms)->LeaveLobby();
    });
    menu.panelLobby = lobby.backdrop;
    *lobbyRooms = WireLobby(lobby.backdrop, lobby.panel.body, screen);

    // Under the lobby, the first time it opens.
    SceneObject& hint =
        AddCard(lobby.backdrop, "LobbyHint", Placement::At(anchor::kBottom, {0, kMargin}, {640, 0}));
    AddText(hint, "Text", "Menu/LobbyHint", kBody.Aligned(anchor::kCenter), Placement::Growing());
    CanvasGroup& hintGroup = hint.Add<CanvasGroup>();
    // The hint is a child of the lobby's backdrop and may lie over its controls, so taps have to
    // go through it.
    hintGroup.catchesPointers = false;
    hint.Add<LobbyHintPopUp>().canvasGroup = hintGroup;
}

/// The menu comes up out of the black in which the way to it ended. The faded cover lets every tap through,
/// and goes away a while later, so that it is no longer drawn over the whole screen.
void WireCover() {
    // One layer above the toasts, so that the black covers them as well as the menu.
    SceneObject& screen = AddScreen("FadeIn", kToastLayer + 1);
    SceneObject& cover = AddImage(screen, "Cover", kBlack).Object();
    // FadeInOneSec is not handed a group, unlike LobbyHintPopUp, so the group goes on the same
    // object and ahead of it.
    cover.Add<CanvasGroup>();
    cover.Add<FadeInOneSec>();
    cover.Add<DeactivateInSeconds>();
}

void WireToast(SceneObject& root) {
    SceneObject& screen = AddScreen("Toast", kToastLayer);
    SceneObject& panel = AddCard(screen, "Panel", Placement::At(anchor::kTop, {0, -96}));
    AddIcon(panel, "Icon", Icon("warning"), 24, kAmber);
    // The component and its sound sit on the controller's object, not on the panel, which is
    // inactive between messages. On the panel they would be switched off along with it.
    auto& toast = root.Add<MenuNotificationSystem>();
    toast.notificationPanel = panel;
    toast.notificationText = AddText(panel, "Text", "", kBody);
    // Not positional, so it sounds the same wherever the camera stands in the set.
    auto& cash = root.Add<AudioSource>(SoundSettings{.positional = false});
    cash.clip = AudioClip::Load("scanner_sum");
    toast.cashSound = cash;
    panel.SetActive(false);
}

} // namespace

void WireMenu(Scene& scene, int gameplayScene) {
    scene.Wire([&] {
        // The set comes first, since the controller takes its camera and both views from it.
        const MenuSet set = WireMenuSet(scene);
        auto& rotation = set.employee.Add<CharacterMenuRotation>();
        // The component turns the object it sits on; it is told so explicitly through this field.
        rotation.characterTransform = set.employee;

        SceneObject& controller = scene.Create("MenuController");
        // Made before the screens, because the builders below write into its fields and bind their
        // buttons to it.
        auto& menu = controller.Add<MenuController>();
        menu.gameplayScene = gameplayScene;
        menu.cameraObject = set.camera;
        menu.cameraMainPosition = set.mainView;
        menu.cameraSkinPosition = set.skinView;

        SceneObject& screen = AddScreen("Menu", kMenuLayer);
        Button& pcEdition = WireMainPage(screen, menu);
        WireSettings(screen, menu);
        WireNameChange(screen, menu);
        WireSeams(screen, menu);
        // The skin shop dresses `set.body`, while the rotation above turns `set.employee`; the two
        // are separate members of the set and should not be swapped.
        WireStoreSeams(menu, set.body, pcEdition);
        // Passes the controller's object as the root that carries the notification component and
        // its sound.
        WireToast(controller);
        WireRewardFeedback();
        WireCareerPopups();
        WireCover();
    });
}

} // namespace drennholt
