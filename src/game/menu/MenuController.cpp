/*
 * Drives the main menu by two routes. Pop-in panels open and close at once through a pair of
 * helpers, while full-page changes go through Transition, which lets one routine run at a time.
 * The routines that open a page begin by hiding the main page, and those that close one end by
 * showing it again. They rely on the off-screen targets set in OnCreate and the resting positions
 * read in OnStart.
 */
#include "game/menu/MenuController.h"

#include "engine/core/EnumNames.h"
#include "engine/render/Display.h"
#include "engine/ui/ScreenCanvas.h"
#include "game/career/DopamineManager.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/menu/OutsideLinks.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/cloud/CloudSaveEvents.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "game/store/SkinManagerMenu.h"
#include "game/store/StoreEvents.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "net/session/NetworkRunner.h"
#include "platform/preferences/Preferences.h"
#include "platform/system/OperatingSystem.h"

namespace drennholt {

namespace {

using Analytics = FirebasePlayerAnalytics;

// Shared by the tweens and by the waits beside them. The steps wait for this time, not for the
// tweens themselves, so the two must stay equal.
constexpr float kT = MenuController::kTransitionSeconds;

// The lambdas hold their own copy of the reference, because the tween runs on after the caller has
// returned.
Property<Vec2> AnchoredPositionOf(const Ref<AnchoredRect>& rect) {
    return {rect, [rect] { return rect->anchoredPosition; },
            [rect](Vec2 at) { rect->anchoredPosition = at; }};
}

/// The screen in canvas units, as a screen canvas lays it out now.
Vec2 ScreenUnits() {
    // A screen 1920 pixels wide at a canvas scale of 1.5 is 1280 units wide; anchored positions
    // are in these units.
    return Service<Display>().Size() / ScreenCanvas().Scale();
}

void Open(std::string_view address) {
    if (!address.empty())
        Service<OperatingSystem>().OpenAddress(address);
}

} // namespace

void MenuController::OnCreate() {
    const Vec2 screen = ScreenUnits();
    // These are positions to end at, not offsets to add. On a screen of 1280 by 720 units, every
    // piece that leaves to the left ends at (-1280, 0) whatever its own height was, which is why
    // the starting positions must be remembered.
    leftTarget = {-screen.x, 0};
    rightTarget = {screen.x, 0};
    upTarget = {0, screen.y};
}

void MenuController::OnStart() {
    BecomeInstance();
    // The transitions wait in scaled seconds, so a scale of 0 carried into the menu would hold
    // them for good.
    if (Time().scale != 1)
        Time().scale = 1;

    if (Prefs().GetInt(kTutorialPrefKey) == 0) {
        for (const Ref<Button>& button : buttonsDeactivate)
            if (button)
                button->interactable = false;
        if (fingerTutorial)
            fingerTutorial->SetActive(true);
    }
    // Counted, and left for the next save that anything else asks for.
    Prefs().SetInt(kTimesPlayedPrefKey, Prefs().GetInt(kTimesPlayedPrefKey) + 1);
    AskForMicrophone();
    StartRoutine(ShowRatePrompt());

    if (singlePlayerStartButton)
        singlePlayerStartButton->clicked.Connect(this, &MenuController::OnSinglePlayerStart);
    if (multiplayerStartButton)
        multiplayerStartButton->clicked.Connect(this, &MenuController::OpenLobbyPanel);
    // Any currency other than gold opens the silver tab.
    Service<StoreEvents>().currencyShort.Connect(
        this, [this](std::string_view currency) { currency == kGold ? OpenGold() : OpenSilver(); });
    PlayerNameValidator::ConfigureInputField(nameInput.Get());
    UpdateNameText();
    // Any synchronisation may bring the name chosen on another device.
    Service<CloudSaveEvents>().playerNameApplied.Connect(this, &MenuController::UpdateNameText);

    // An unset rect still gets an entry, so that each start keeps the index of its rect;
    // ShowMainPage pairs the two lists by index. This has to run while the pieces are at rest,
    // before a transition moves them.
    const auto remember = [](const std::vector<Ref<AnchoredRect>>& rects, std::vector<Vec2>& starts) {
        starts.clear();
        for (const Ref<AnchoredRect>& rect : rects)
            starts.push_back(rect ? rect->anchoredPosition : Vec2());
    };
    remember(toMoveLeft, leftStarts);
    remember(toMoveRight, rightStarts);
    remember(toMoveUp, upStarts);
}

void MenuController::AskForMicrophone() const {
    OperatingSystem& system = Service<OperatingSystem>();
    if (system.HasPermission(kMicrophonePermission)) {
        FirebaseStarter::SetCustomKey("microphone_permission_state", "granted");
        return;
    }
    // Records only that the question was put. The player's answer is neither waited for nor
    // recorded here.
    FirebaseStarter::SetCustomKey("microphone_permission_state", "requested");
    FirebaseStarter::LogBreadcrumb("Requesting microphone permission from menu");
    system.RequestPermission(kMicrophonePermission);
}

Routine MenuController::ShowRatePrompt() const {
    co_await Seconds(kRatePromptDelay);
    LogInfo("ShowingPopup");
    Service<OperatingSystem>().ShowRatingPrompt();
}

void MenuController::UpdateNameText() {
    PlayerNameValidator::ApplyToText(nameText.Get(), PlayerNameValidator::GetSavedDisplayName("Player"),
                                     "Player");
}

// Pop-in panels

void MenuController::PopIn(const Ref<SceneObject>& panel, const Ref<SceneObject>& box) {
    if (!panel)
        return;
    panel->SetActive(true);
    // Without a box to scale, the panel simply appears.
    if (!box)
        return;
    // Grows from nothing; the easing goes a little past full size before it settles at 1.
    box->SetLocalScale(Vec3(0));
    TweenTo(ScaleOf(box), Vec3(1), kT).Eased(Ease::OutBack);
}

void MenuController::PopOut(const Ref<SceneObject>& panel, const Ref<SceneObject>& box) {
    if (!panel)
        return;
    if (!box) {
        panel->SetActive(false);
        return;
    }
    // The panel stays on until the box has shrunk, or the animation would not be seen. The
    // reference is tested again because the panel may have gone by then.
    TweenTo(ScaleOf(box), Vec3(0), kT).Eased(Ease::InBack).OnComplete([panel] {
        if (panel)
            panel->SetActive(false);
    });
}

void MenuController::OpenStore() {
    Analytics::TrackMenuAction("open", "store");
    PopIn(panelStore, objectStore);
}

void MenuController::CloseStore() {
    Analytics::TrackMenuAction("close", "store");
    PopOut(panelStore, objectStore);
}

void MenuController::ShowAdsPanel() {
    Analytics::TrackMenuAction("open", "ads_panel");
    PopIn(adsPanel, adsObject);
}

void MenuController::HideAdsPanel() {
    PopOut(adsPanel, adsObject);
}

void MenuController::ShowConfigurationPanel() {
    Analytics::TrackMenuAction("open", "configuration");
    PopIn(configurationsPanel, configurationObject);
}

void MenuController::HideConfigurationPanel() {
    Analytics::TrackMenuAction("close", "configuration");
    PopOut(configurationsPanel, configurationObject);
}

void MenuController::OpenNameChange() {
    PopIn(panelNameChange, nameChangeObject);
}

void MenuController::CloseNameChange() {
    PopOut(panelNameChange, nameChangeObject);
}

// The store's tabs

void MenuController::RecordStoreTab(std::string_view tab) {
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordStoreTabOpened(tab);
}

void MenuController::OpenGold() {
    Analytics::TrackMenuAction("open", "gold_store");
    // This tracks the opening of the store as well, so one press gives two menu actions,
    // "gold_store" and "store".
    OpenStore();
    // Both tabs are set each time, since the store keeps whichever was showing when it closed.
    if (goldPanel)
        goldPanel->SetActive(true);
    if (silverPanel)
        silverPanel->SetActive(false);
    RecordStoreTab("gold");
}

void MenuController::OpenSilver() {
    Analytics::TrackMenuAction("open", "silver_store");
    OpenStore();
    if (silverPanel)
        silverPanel->SetActive(true);
    if (goldPanel)
        goldPanel->SetActive(false);
    RecordStoreTab("silver");
}

// Full-page transitions

void MenuController::Transition(Steps steps) {
    if (menuBusy)
        return;
    // Set before the routine starts, so a second press in the same frame is already refused.
    menuBusy = true;
    StartRoutine(RunTransition(steps));
}

Routine MenuController::RunTransition(Steps steps) {
    // Waits for the whole chain of steps, with the waits inside them. The steps must come to an
    // end, because nothing else clears the flag.
    co_await (this->*steps)();
    menuBusy = false;
}

Routine MenuController::HideMainPage() {
    const auto slide = [](const std::vector<Ref<AnchoredRect>>& rects, Vec2 target) {
        for (const Ref<AnchoredRect>& rect : rects)
            if (rect)
                TweenTo(AnchoredPositionOf(rect), target, kT).Eased(Ease::InBack);
    };
    slide(toMoveLeft, leftTarget);
    slide(toMoveRight, rightTarget);
    slide(toMoveUp, upTarget);
    for (const Ref<CanvasGroup>& group : fadeOutObjects)
        if (group)
            TweenTo(FieldOf<CanvasGroup>(group, &CanvasGroup::alpha), 0.0f, kT).Eased(Ease::InBack);
    // The panel goes off at 0.55 s, just after the tweens end, while this routine returns at 0.5
    // s. The sequence belongs to the panel so that ShowMainPage can cancel it.
    if (mainPanel)
        Sequence(mainPanel).AppendInterval(kT + 0.05f).AppendCallback([panel = mainPanel] {
            if (panel)
                panel->SetActive(false);
        });
    co_await Seconds(kT);
}

Routine MenuController::ShowMainPage() {
    if (mainPanel) {
        // Drops a switch-off still pending from HideMainPage. A page closed within 0.05 s of the
        // main page leaving would otherwise have the main panel turned off again while it is
        // coming back.
        KillTweens(mainPanel);
        mainPanel->SetActive(true);
    }
    const auto slide = [](const std::vector<Ref<AnchoredRect>>& rects, const std::vector<Vec2>& starts) {
        // The shorter list sets the end, so a rect added after OnStart has no remembered start and
        // is left where it is.
        for (std::size_t i = 0; i < rects.size() && i < starts.size(); ++i)
            if (rects[i])
                TweenTo(AnchoredPositionOf(rects[i]), starts[i], kT).Eased(Ease::OutBack);
    };
    slide(toMoveLeft, leftStarts);
    slide(toMoveRight, rightStarts);
    slide(toMoveUp, upStarts);
    for (const Ref<CanvasGroup>& group : fadeOutObjects)
        if (group)
            TweenTo(FieldOf<CanvasGroup>(group, &CanvasGroup::alpha), 1.0f, kT).Eased(Ease::OutBack);
    co_await Seconds(kT);
}

void MenuController::StartCameraMove(const Ref<SceneObject>& viewpoint) const {
    if (!cameraObject || !viewpoint)
        return;
    // The viewpoint is read once, now; the camera does not follow it if it moves during the tween.
    TweenTo(PositionOf(cameraObject), viewpoint->Position(), kT).Eased(Ease::OutQuad);
    TweenTo(RotationOf(cameraObject), viewpoint->Rotation(), kT).Eased(Ease::OutQuad);
}

Routine MenuController::MoveCamera(Ref<SceneObject> viewpoint) const {
    StartCameraMove(viewpoint);
    // Waits the same time even if a missing camera or viewpoint meant that nothing moved.
    co_await Seconds(kT);
}

// This and the next method go round Transition: they neither check the busy flag nor set it, and
// return while the camera is still moving.
void MenuController::MoveCameraToMainPosition() const {
    StartCameraMove(cameraMainPosition);
}

void MenuController::MoveCameraToSkinPosition() const {
    StartCameraMove(cameraSkinPosition);
}

Routine MenuController::SlideIn(Ref<SceneObject> panel, Ref<AnchoredRect> page, bool startsSkinShop) {
    if (panel)
        panel->SetActive(true);
    if (page) {
        // Placed one screen to the right first, so the page comes in from there wherever it was
        // last left.
        page->anchoredPosition = rightTarget;
        TweenTo(AnchoredPositionOf(page), Vec2(0), kT).Eased(Ease::OutBack);
    }
    // Started once the panel is on, and without waiting for the slide to end.
    if (SkinManagerMenu* shop = SkinManagerMenu::instance(); startsSkinShop && shop)
        shop->StartShop();
    co_await Seconds(kT);
}

Routine MenuController::SlideOut(Ref<SceneObject> panel, Ref<AnchoredRect> page) {
    if (page)
        TweenTo(AnchoredPositionOf(page), rightTarget, kT).Eased(Ease::InBack);
    co_await Seconds(kT);
    // Turned off only after the slide, and tested again because the panel may have gone during the
    // wait.
    if (panel)
        panel->SetActive(false);
}

Routine MenuController::ToConfiguration() {
    co_await HideMainPage();
    // Not waited for, so the transition ends, and the menu takes presses again, while the box is
    // still growing.
    ShowConfigurationPanel();
}

Routine MenuController::FromConfiguration() {
    // The box shrinks while the main page returns, so closing takes 0.5 s in all, not 1.
    HideConfigurationPanel();
    co_await ShowMainPage();
}

Routine MenuController::ToAds() {
    co_await HideMainPage();
    ShowAdsPanel();
}

Routine MenuController::FromAds() {
    HideAdsPanel();
    co_await ShowMainPage();
}

Routine MenuController::ToSkins() {
    // Three steps in a row, each 0.5 s: the main page leaves, the camera moves, the skin page
    // comes in. The menu is busy for about 1.5 s.
    co_await HideMainPage();
    co_await MoveCamera(cameraSkinPosition);
    co_await SlideIn(skinPanel, skinPageObject, true);
}

Routine MenuController::FromSkins() {
    co_await SlideOut(skinPanel, skinPageObject);
    // Looked up after the slide, so that no pointer to the shop is held across a wait.
    SkinManagerMenu* shop = SkinManagerMenu::instance();
    if (shop)
        shop->CheckSelectedSkin();
    // Reads the saved skin, so it comes after the shop has checked the selection.
    RecordEquippedSkin();
    if (shop)
        shop->UnselectSkinShop();
    co_await MoveCamera(cameraMainPosition);
    co_await ShowMainPage();
}

Routine MenuController::ToUpgrades() {
    co_await HideMainPage();
    // The upgrades page shares the skin page's viewpoint.
    co_await MoveCamera(cameraSkinPosition);
    co_await SlideIn(upgradePanel, upgradePageObject);
}

Routine MenuController::FromUpgrades() {
    co_await SlideOut(upgradePanel, upgradePageObject);
    co_await MoveCamera(cameraMainPosition);
    co_await ShowMainPage();
}

void MenuController::ShowConfiguration() {
    Transition(&MenuController::ToConfiguration);
}

void MenuController::CloseConfiguration() {
    Transition(&MenuController::FromConfiguration);
}

bool MenuController::RewardEffectPlaying() {
    const DopamineManager* feedback = DopamineManager::instance();
    // A scene without the feedback manager never holds the ads page back.
    return feedback && feedback->isPlayingEffect;
}

void MenuController::ShowAdsMenu() {
    if (RewardEffectPlaying())
        return;
    Transition(&MenuController::ToAds);
}

void MenuController::HideAdsMenu() {
    if (RewardEffectPlaying())
        return;
    Transition(&MenuController::FromAds);
}

void MenuController::OpenSkinPanel() {
    // Transition would refuse the press anyway, but only after it had been recorded as an opening.
    if (menuBusy)
        return;
    RecordStoreTab("skin");
    Analytics::TrackMenuAction("open", "skin_shop");
    Transition(&MenuController::ToSkins);
}

void MenuController::CloseSkinPanel() {
    Transition(&MenuController::FromSkins);
}

void MenuController::OpenUpgradePanel() {
    if (menuBusy)
        return;
    RecordStoreTab("upgrade");
    Analytics::TrackMenuAction("open", "upgrade_shop");
    Transition(&MenuController::ToUpgrades);
}

void MenuController::CloseUpgradePanel() {
    Transition(&MenuController::FromUpgrades);
}

void MenuController::RecordEquippedSkin() {
    const std::string skin = Prefs().GetString(kCurrentSkinPrefKey, kDefaultSkin);
    // The default skin is tracked as well, but it does not count towards contracts.
    Analytics::TrackSkinEvent("equipped", skin, "", 0, true);
    if (skin == kDefaultSkin)
        return;
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordSkinEquipped(skin);
}

void MenuController::ResetUIPositions() const {
    for (const auto* rects : {&toMoveLeft, &toMoveRight, &toMoveUp})
        for (const Ref<AnchoredRect>& rect : *rects)
            if (rect)
                rect->anchoredPosition = {};
}

// The lobby's gate

void MenuController::OpenLobbyPanel() {
    // Counted for every press, while "open" follows only when the tutorial is done, so the
    // difference between the two is the presses turned away.
    Analytics::TrackMenuAction("open_attempt", "lobby");
    if (Prefs().GetInt(kTutorialPrefKey) == 1) {
        Analytics::TrackMenuAction("open", "lobby");
        if (panelLobby)
            panelLobby->SetActive(true);
        else
            LogError("MenuController.OpenLobby: panelLobby is not assigned.");
    } else if (MenuNotificationSystem* toast = MenuNotificationSystem::Instance()) {
        toast->TutorialFirst();
    }
}

// A game for one

void MenuController::OnSinglePlayerStart() {
    // Counted even when the press is dropped below because a start is already under way.
    Analytics::TrackGameModeSelected("single", "clicked", "");
    StartRoutine(StartSinglePlayerGame());
}

Routine MenuController::StartSinglePlayerGame() {
    // The flag stays set after a successful start, so presses while the game scene loads do not
    // create a second runner.
    if (singlePlayerStarting)
        co_return;
    singlePlayerStarting = true;
    Analytics::TrackGameModeSelected("single", "starting", "");
    LogInfo("StartSingle");

    // A runner left over from the last game.
    if (const Ref<NetworkRunner> old = NetworkRunner::instance()) {
        if (old->IsRunning()) {
            LogInfo("Existing NetworkRunner is running. Shutting it down.");
            // Waited for, so the old session has ended before its object is destroyed and a new
            // runner is created.
            co_await old->Shutdown();
        }
        // Tested again, as the runner may have been destroyed during the shutdown.
        if (old)
            old->Object().Destroy();
    }

    runner = NetworkRunner::Create();
    const ShutdownReason result = co_await runner->StartSinglePlayer(std::string(kSinglePlayerSession));
    if (result == ShutdownReason::Ok) {
        Analytics::TrackGameModeSelected("single", "started", "");
        // The scene is loaded through the runner, and only once its session has started.
        runner->LoadScene(gameplayScene);
        co_return;
    }
    const std::string_view reason = EnumName(result);
    Analytics::TrackGameModeSelected("single", "failed", reason);
    LogError("Failed to start single-player game: {}", reason);
    // Unlike a start that never ends, a failed one may be tried again.
    if (runner)
        runner->Object().Destroy();
    singlePlayerStarting = false;
}

// The name

void MenuController::SetNewName() {
    std::string cleaned;
    // On a refusal the typed text and the panel are left as they are, so the player can correct
    // the name.
    if (!nameInput || !PlayerNameValidator::TrySave(nameInput->Text(), cleaned)) {
        LogWarning("MenuController.SetNewName: rejected invalid player name.");
        return;
    }
    // The cloud gets the cleaned name, not the text as typed.
    if (CloudSavingManagerEK* cloud = CloudSavingManagerEK::instance())
        cloud->SetPlayerName(cleaned);
    // Works from the preferences, so it must follow the save above.
    FirebaseStarter::RefreshPlayerContextFromPrefs();
    FirebaseStarter::LogBreadcrumb("Player name updated from menu.");
    Analytics::TrackMenuAction("updated", "player_name");
    // Emptied for the next time the panel opens, without reporting it as typing.
    nameInput->SetTextSilently("");
    UpdateNameText();
    CloseNameChange();
}

// Outside links

void MenuController::OpenDiscord() {
    // The press is tracked even if no address is set, in which case nothing opens.
    Analytics::TrackExternalLink("discord");
    Open(Service<OutsideLinks>().discord);
}

void MenuController::OpenSteam() {
    Analytics::TrackExternalLink("steam");
    Open(Service<OutsideLinks>().steam);
}

void MenuController::OpenInstagram() {
    Analytics::TrackExternalLink("instagram");
    Open(Service<OutsideLinks>().instagram);
}

} // namespace drennholt
