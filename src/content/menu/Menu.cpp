#include "content/CareerScreens.h"
#include "content/menu/FrontEnd.h"
#include "content/menu/MenuSet.h"
#include "content/ui/Controls.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/NeedsPointer.h"
#include "engine/ui/Stack.h"
#include "game/menu/CharacterMenuRotation.h"
#include "game/menu/FPSDropdown.h"
#include "game/menu/LanguageDropdown.h"
#include "game/menu/MenuController.h"
#include "game/menu/OutsideLinks.h"
#include "game/menu/QualityDropdown.h"
#include "game/profile/CurrencyUI.h"
#include "game/profile/ProfileKeys.h"
#include "game/widgets/MenuNotificationSystem.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr float kSideWidth = 340;
constexpr Vec2 kDialogSize{560, 0};

/// The pop-in panels: a backdrop over everything, and the panel's box in its middle, which is what scales.
struct Dialog {
    SceneObject& backdrop;
    Panel panel;
};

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

/// A page of the store's that slides in from the right over the set, beside the employee.
SceneObject& AddShopPage(SceneObject& screen, std::string name, std::string titleTerm, MenuController& menu,
                         void (MenuController::*close)(), Ref<AnchoredRect>& page) {
    SceneObject& panel = AddRect(screen, std::move(name));
    panel.Add<NeedsPointer>();
    const Panel sheet = AddPanel(panel, "Page", std::move(titleTerm),
                                 {.anchorMin = {1, 0},
                                  .anchorMax = {1, 1},
                                  .pivot = anchor::kRight,
                                  .anchoredPosition = {-kMargin, 0},
                                  .size = {560, -2 * kMargin}});
    page = *sheet.root.Get<AnchoredRect>();
    Button& back = AddButton(sheet.header, "Back", "Menu/Back");
    back.clicked.Connect(&menu, [&menu, close] { (menu.*close)(); });
    back.Object().Add<KeyShortcut>(Key::Escape);
    panel.SetActive(false);
    return panel;
}

Button& AddMenuButton(SceneObject& parent, std::string name, std::string term, MenuController& menu,
                      void (MenuController::*action)(), ButtonKind kind = ButtonKind::Plain) {
    Button& button = AddButton(parent, std::move(name), std::move(term), kind);
    button.clicked.Connect(&menu, [&menu, action] { (menu.*action)(); });
    return button;
}

void AddBalance(SceneObject& parent, std::string name, std::string_view currency, std::string_view icon) {
    SceneObject& row = AddRow(parent, std::move(name), {}, kSmallGap);
    AddIcon(row, "Icon", Icon(icon), 28);
    AddText(row, "Amount", "", kFigure).Object().Add<CurrencyUI>(currency);
}

void WireMainPage(SceneObject& screen, MenuController& menu) {
    SceneObject& page = AddRect(screen, "Main");
    page.Add<NeedsPointer>();
    menu.mainPanel = page;

    // Dragging anywhere off the buttons turns the employee round.
    AddRect(page, "Turn").Add<LookArea>();

    SceneObject& left = AddColumn(page, "Left",
                                  {.anchorMin = {0, 0},
                                   .anchorMax = {0, 1},
                                   .pivot = anchor::kLeft,
                                   .anchoredPosition = {kMargin, 0},
                                   .size = {kSideWidth, -2 * kMargin}},
                                  kSmallGap);
    menu.toMoveLeft.push_back(*left.Get<AnchoredRect>());
    AddText(left, "Company", "Menu/Company", kCaption.Colored(kAmber));
    AddText(left, "Title", "Menu/Title", kTitle.Aligned(anchor::kTopLeft));
    AddSpacer(left);
    Button& single = AddButton(left, "SinglePlayer", "Menu/SinglePlayer", ButtonKind::Primary);
    single.Object().Add<KeyShortcut>(Key::Enter);
    menu.singlePlayerStartButton = single;
    menu.multiplayerStartButton = AddButton(left, "Multiplayer", "Menu/Multiplayer");
    AddMenuButton(left, "Store", "Menu/Store", menu, &MenuController::OpenSilver);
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
    AddIcon(finger, "Arrow", Icon("chevron_left"), 32, kAmber);
    AddText(finger, "Hint", "Menu/StartHere", kCaption.Colored(kAmber).Shadowed());
    finger.SetActive(false);
    menu.fingerTutorial = finger;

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
    menu.buttonsDeactivate.push_back(AddMenuButton(bottom, "Rewards", "Menu/Rewards", menu,
                                                   &MenuController::ShowAdsMenu, ButtonKind::Primary));
}

void WireSettings(SceneObject& screen, MenuController& menu) {
    const Dialog dialog = AddDialog(screen, "Settings", "Menu/SettingsTitle", kDialogSize, menu,
                                    [&menu] { menu.CloseConfiguration(); });
    // It stays on the screen when the page is hidden, so the backdrop would only dim the set.
    dialog.backdrop.Get<Image>()->color = kClear;
    menu.configurationsPanel = dialog.backdrop;
    menu.configurationObject = dialog.panel.root;
    SceneObject& body = dialog.panel.body;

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
    const Dialog dialog = AddDialog(screen, "NameChange", "Menu/NameChangeTitle", kDialogSize, menu,
                                    [&menu] { menu.CloseNameChange(); });
    menu.panelNameChange = dialog.backdrop;
    menu.nameChangeObject = dialog.panel.root;
    AddText(dialog.panel.body, "Text", "Menu/NameChangeText",
            kBody.Colored(kFaded).Aligned(anchor::kTopLeft));
    menu.nameInput = AddInputField(dialog.panel.body, "Field", "NameCreator/Placeholder");
    Button& save = AddMenuButton(dialog.panel.body, "Save", "Menu/SaveName", menu,
                                 &MenuController::SetNewName, ButtonKind::Primary);
    save.Object().Add<KeyShortcut>(Key::Enter);
}

/// What the store, the ads and the lobby fill in.
void WireSeams(SceneObject& screen, MenuController& menu) {
    const Dialog store =
        AddDialog(screen, "Store", "Menu/StoreTitle", {760, 480}, menu, [&menu] { menu.CloseStore(); });
    menu.panelStore = store.backdrop;
    menu.objectStore = store.panel.root;
    SceneObject& tabs = AddRow(store.panel.body, "Tabs");
    AddMenuButton(tabs, "Silver", "Menu/SilverTab", menu, &MenuController::OpenSilver);
    AddMenuButton(tabs, "Gold", "Menu/GoldTab", menu, &MenuController::OpenGold);
    menu.silverPanel = AddColumn(store.panel.body, "SilverPanel", Placement::Growing());
    menu.goldPanel = AddColumn(store.panel.body, "GoldPanel", Placement::Growing());

    const Dialog ads =
        AddDialog(screen, "Ads", "Menu/RewardsTitle", kDialogSize, menu, [&menu] { menu.HideAdsMenu(); });
    ads.backdrop.Get<Image>()->color = kClear;
    menu.adsPanel = ads.backdrop;
    menu.adsObject = ads.panel.root;

    const Dialog lobby = AddDialog(screen, "Lobby", "Menu/LobbyTitle", {760, 480}, menu,
                                   [&menu] { menu.panelLobby->SetActive(false); });
    menu.panelLobby = lobby.backdrop;

    menu.skinPanel = AddShopPage(screen, "Skins", "Menu/SkinsTitle", menu, &MenuController::CloseSkinPanel,
                                 menu.skinPageObject);
    menu.upgradePanel = AddShopPage(screen, "Upgrades", "Menu/UpgradesTitle", menu,
                                    &MenuController::CloseUpgradePanel, menu.upgradePageObject);
}

void WireToast(SceneObject& root) {
    SceneObject& screen = AddScreen("Toast", kToastLayer);
    SceneObject& panel = AddCard(screen, "Panel", Placement::At(anchor::kTop, {0, -96}));
    AddIcon(panel, "Icon", Icon("warning"), 24, kAmber);
    auto& toast = root.Add<MenuNotificationSystem>();
    toast.notificationPanel = panel;
    toast.notificationText = AddText(panel, "Text", "", kBody);
    auto& cash = root.Add<AudioSource>(SoundSettings{.positional = false});
    cash.clip = AudioClip::Load("scanner_sum");
    toast.cashSound = cash;
    panel.SetActive(false);
}

} // namespace

void WireMenu(Scene& scene, int gameplayScene) {
    scene.Wire([&] {
        const MenuSet set = WireMenuSet(scene);
        auto& rotation = set.employee.Add<CharacterMenuRotation>();
        rotation.characterTransform = set.employee;

        SceneObject& controller = scene.Create("MenuController");
        auto& menu = controller.Add<MenuController>();
        menu.gameplayScene = gameplayScene;
        menu.cameraObject = set.camera;
        menu.cameraMainPosition = set.mainView;
        menu.cameraSkinPosition = set.skinView;

        SceneObject& screen = AddScreen("Menu", kMenuLayer);
        WireMainPage(screen, menu);
        WireSettings(screen, menu);
        WireNameChange(screen, menu);
        WireSeams(screen, menu);
        WireToast(controller);
        WireCareerPopups();
    });
}

} // namespace drennholt
