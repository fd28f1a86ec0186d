#include "content/RunHud.h"

#include "content/CareerScreens.h"
#include "content/ui/Controls.h"
#include "content/ui/Hud.h"
#include "content/ui/Panels.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShownFor.h"
#include "engine/ui/Slider.h"
#include "game/items/Item.h"
#include "game/player/Layers.h"
#include "game/player/PlayerEvents.h"
#include "game/player/Tags.h"
#include "game/run/ComputerManager.h"
#include "game/run/DeathPanelElement.h"
#include "game/run/NotificationManager.h"
#include "game/run/RoundManager.h"
#include "game/run/SaleManager.h"
#include "game/run/SalesArea.h"
#include "game/run/TutorialManager.h"
#include "net/session/NetworkObject.h"
#include "platform/localisation/LocalisedLabel.h"

namespace drennholt {

namespace {

using namespace theme;

/// A panel that starts hidden, in the middle of the screen.
SceneObject& AddHidden(SceneObject& parent, std::string name, Vec2 offset, Vec2 size) {
    SceneObject& panel = AddCard(parent, std::move(name), Placement::At(anchor::kCenter, offset, size));
    panel.SetActive(false);
    return panel;
}

Label& AddLine(SceneObject& parent, std::string name, std::string term, float size = 22,
               Color color = kPaper) {
    return AddText(parent, std::move(name), std::move(term),
                   kBody.Sized(size).Colored(color).Shadowed().Aligned(anchor::kCenter),
                   Placement::Growing());
}

void WirePause(SceneObject& screen, RoundManager& round) {
    SceneObject& backdrop = AddBackdrop(screen, "Pause");
    const Panel panel = AddPanel(backdrop, "Panel", "Pause/Title", {480, 0});
    AddButton(panel.body, "Resume", "Pause/Resume", ButtonKind::Primary)
        .clicked.Connect(&round, &RoundManager::ResumeGame);
    SceneObject& sensitivity = AddSetting(panel.body, "Sensitivity", "Pause/Sensitivity");
    Service<PlayerEvents>().sensitivitySlider = AddSlider(sensitivity, "Slider");
    AddButton(panel.body, "Exit", "Pause/Exit", ButtonKind::Danger)
        .clicked.Connect(&round, &RoundManager::ExitGame);
    backdrop.SetActive(false);
    round.pausePanel = backdrop;
}

void WireErrors(SceneObject& screen, RoundManager& round) {
    SceneObject& panel =
        AddCard(screen, "InteractionError", Placement::At(anchor::kTop, {0, -90}, {520, 64}));
    round.panelError = panel;
    round.errorSales = AddLine(panel, "Sales", "Errors/Sales", 20, kDanger).Object();
    round.errorPortal = AddLine(panel, "Portal", "Errors/Portal", 20, kDanger).Object();
    round.errorComputer = AddLine(panel, "Computer", "Errors/Computer", 20, kDanger).Object();
    round.interactionErrorAudioSource = panel.Add<AudioSource>(SoundSettings{.positional = false});
    round.interactionErrorBeep = AudioClip::Load("ui_error");
}

DeathPanelElement& WireDeathPanel(SceneObject& screen, RoundManager& round) {
    SceneObject& object = screen.AddChild("DeathPanel");
    object.SetTag(kDeathPanelTag);
    DeathPanelElement& panel = object.Add<DeathPanelElement>();
    round.deathPanel = panel;
    SceneObject& messages = AddHidden(screen, "ComputerMessages", {0, 120}, {640, 90});
    panel.computerMessages = messages;
    panel.message1 = AddLine(messages, "Message1", "Death/Message1", 24, kAmber).Object();
    panel.message2 = AddLine(messages, "Message2", "Death/Message2", 24, kAmber).Object();
    panel.timerMessage = AddLine(messages, "TimerMessage", "Death/Timer", 24, kAmber).Object();
    // One at a time, as the round controller shows them.
    for (const Ref<SceneObject>& line : {panel.message1, panel.message2, panel.timerMessage})
        line->SetActive(false);
    SceneObject& terminated = AddHidden(screen, "Terminated", {0, 40}, {520, 96});
    AddLine(terminated, "Text", "Death/Terminated", 54, kDanger);
    panel.terminatedText = terminated;
    return panel;
}

/// Shut until the character has the camera; a blink shuts them again.
void WireEyes(NotificationManager& hud, DeathPanelElement& panel) {
    SceneObject& screen = AddScreen("Eyes", kHudLayer + 2);
    Eyelids& eyelids = screen.Add<Eyelids>();
    // Each a little more than half, so that shut they meet without a seam.
    eyelids.upper = AddImage(screen, "UpperEyelid", kBlack, {}, Placement::AlongTop(380)).Object();
    eyelids.lower = AddImage(screen, "LowerEyelid", kBlack, {}, Placement::AlongBottom(380)).Object();
    // Dark edges while the eyes get used to the light; gone with the overlay, or at the next blink.
    panel.awakeObject = AddImage(screen, "Haze", kBlack.WithAlpha(0.6f), Icon("vignette")).Object();
    panel.upperEyelid = eyelids.upper;
    panel.lowerEyelid = eyelids.lower;
    panel.blinkFather = screen;
    panel.animatorEye = eyelids;
    hud.eyeBlink = screen;
    hud.eyeBlinkAnimator = eyelids;
}

/// The touch pause button's middle, from the top right corner, and its size.
constexpr Vec2 kPauseButtonPlace{-60, -140};
constexpr float kPauseButtonSize = 64;

void WireClock(SceneObject& screen, NotificationManager& hud) {
    // In the pause button's row, to its left: the clock is drawn above the touch controls and would hide it.
    const float right = kPauseButtonPlace.x - kPauseButtonSize / 2 - kSmallGap;
    SceneObject& panel =
        AddCard(screen, "HourPanel", Placement::At(anchor::kTopRight, {right, -124}, {150, 60}));
    hud.hourPanel = panel;
    hud.hourCanvasGroup = panel.Add<CanvasGroup>();
    hud.hourTime = AddText(panel, "Time", "", kFigure.Sized(34).Colored(kAmber).Aligned(anchor::kCenter));
    hud.hourTime->SetText("6:00");
}

void WirePopups(SceneObject& screen, NotificationManager& hud) {
    hud.itemPopupPanel =
        AddColumn(screen, "ItemPopups", Placement::At(anchor::kRight, {-kMargin, 0}, {300, 260}));
    hud.itemPopupObject = [](SceneObject& parent, const std::string& name, int value,
                             Sprite icon) -> SceneObject& {
        SceneObject& row = AddCard(parent, "ItemPopup", Placement::Sized(300, 56));
        SceneObject& line = AddRow(row, "Line", Placement::Inset(kSmallGap));
        AddIcon(line, "Icon", icon, 40);
        AddText(line, "Name", "", kBody, Placement::Growing()).SetText(name);
        AddText(line, "Value", "", kFigure.Colored(kAmber)).SetText(fmt::format("{}$", value));
        return row;
    };
    hud.notificationAudioSource = screen.Add<AudioSource>(SoundSettings{.positional = false});
    hud.itemPopupSound = AudioClip::Load("scanner_found");
    hud.profitPopupClip = AudioClip::Load("scanner_sum");

    // A receipt as long as what was sold, hanging below the clock: the lines, a rule and the total.
    SceneObject& profit = AddHidden(screen, "SoldItems", {0, 250}, {460, 0});
    profit.Get<AnchoredRect>()->pivot = anchor::kTop;
    hud.profitPanel = profit;
    hud.profitCanvasGroup = profit.Add<CanvasGroup>();
    SceneObject& column = AddColumn(profit, "Column", Placement::Growing(), kSmallGap);
    hud.anchorItemSold = AddColumn(column, "Rows", {}, 4);
    AddRule(column);
    hud.soldItemObject = [](SceneObject& parent, const std::string& text) {
        Label& line = AddText(parent, "Sold", "", kBody.Sized(20));
        line.richText = false; // Item names are data, not markup.
        line.SetText(text);
    };
    hud.totalProfit =
        AddText(column, "Total", "", kFigure.Sized(26).Colored(kAmber).Aligned(anchor::kCenter));

    SceneObject& banner = AddHidden(screen, "DaysLeft", {0, 220}, {420, 70});
    hud.quotaTimeLeftPanel = banner;
    // Behind the text, over the whole card.
    Placement band = Placement::Inset(4);
    band.ignoresLayout = true;
    hud.quotaTimeLeftImage = AddImage(banner, "Band", kWhite, {}, band);
    hud.quotaLeftText = AddLine(banner, "Text", "0days", 30).Object().Get<LocalisedLabel>();

    SceneObject& lastDay = AddHidden(screen, "LastDay", {0, 220}, {460, 70});
    AddLine(lastDay, "Text", "LastDayHint", 26, kDanger);
    hud.popUpLastDay = lastDay;

    SceneObject& saveFailed = AddHidden(screen, "SaveFailed", {0, 140}, {860, 56});
    AddLine(saveFailed, "Text", "SaveFailed", 22, kDanger);
    hud.popUpSaveFailed = saveFailed;
}

void WireBoard(SceneObject& screen, NotificationManager& hud) {
    SceneObject& board = AddHidden(screen, "PlayersBoard", {0, 0}, {720, 400});
    hud.playerRewardPanel = board;
    hud.playerCanvasGroup = board.Add<CanvasGroup>();
    SceneObject& column = AddColumn(board, "Column", Placement::Growing(), kSmallGap);
    for (int index = 0; index < 4; ++index) {
        SceneObject& row = AddRow(column, fmt::format("Row{}", index), Placement::Sized(0, 44));
        NotificationManager::PlayerRow shown;
        shown.playerName = AddText(row, "Name", "", kBody.Sized(22), Placement::Growing(2));
        shown.playerLifeStatus = AddText(row, "State", "", kCaption.Colored(kAmber), Placement::Growing());
        shown.playerNotes = AddText(row, "Notes", "", kBody.Colored(kFaded), Placement::Growing(1.5f));
        // Names and causes arrive from other peers.
        shown.playerName->richText = shown.playerNotes->richText = false;
        hud.playerDetailElement.push_back(shown);
    }
    AddSpacer(column);
    hud.totalItemsCollected = AddText(column, "Collected", "", kFigure.Colored(kAmber));
    hud.totalItemsValue = AddText(column, "InMap", "", kFigure.Colored(kFaded));
}

std::array<Ref<CanvasGroup>, 3> AddSteps(SceneObject& panel, std::array<const char*, 3> terms) {
    std::array<Ref<CanvasGroup>, 3> steps;
    // One after the other in the same place: each fades out before the next comes.
    SceneObject& place = AddRect(panel, "Steps", Placement::Growing());
    for (std::size_t index = 0; index < terms.size(); ++index) {
        Label& line = AddLine(place, fmt::format("Step{}", index), terms[index], 30, kAmber);
        steps[index] = line.Object().Add<CanvasGroup>();
    }
    return steps;
}

void WireEnding(SceneObject& screen, NotificationManager& hud, RoundManager& round) {
    SceneObject& met = AddHidden(screen, "QuotaMet", {0, 0}, {640, 260});
    hud.metQuotaPanel = met;
    hud.metQuotaSteps = AddSteps(met, {"Quota/Met", "Quota/PaymentSent", "Quota/NewQuota"});
    SceneObject& fired = AddHidden(screen, "Fired", {0, 0}, {640, 260});
    hud.firedPanel = fired;
    hud.firedSteps = AddSteps(fired, {"Quota/NotMet", "Quota/LifeSupport", "Quota/ServiceThanks"});
    hud.lifeSupportOff = screen.Add<AudioSource>(SoundSettings{.positional = false});
    hud.lifeSupportOff->clip = AudioClip::Load("walkie_off");

    SceneObject& exit = AddBackdrop(screen, "RewardsAndExit");
    hud.exitDeathPanel = exit;
    hud.exitPanelCanvasGroup = exit.Get<CanvasGroup>();
    const Panel panel = AddPanel(exit, "Panel", "Rewards/Title", {480, 0});
    const auto addAmount = [&](std::string name, std::string term, Ref<CanvasGroup>& group,
                               Ref<Label>& quantity) {
        SceneObject& setting = AddSetting(panel.body, std::move(name), std::move(term));
        group = setting.Add<CanvasGroup>();
        quantity = AddText(setting, "Quantity", "", kFigure.Sized(30).Colored(kAmber));
    };
    addAmount("Silver", "Rewards/Silver", hud.silverCanvas, hud.silverQuantity);
    addAmount("Gold", "Rewards/Gold", hud.goldCanvas, hud.goldQuantity);
    Button& leave = AddButton(panel.body, "Exit", "Rewards/Exit", ButtonKind::Primary);
    leave.clicked.Connect(&round, &RoundManager::ExitGame);
    hud.exitButton = leave.Object().Add<CanvasGroup>();
    exit.SetActive(false);
}

/// Over a thing in the lab: a ring with a hand in it. While the thing is out of view an arrow near the
/// crosshair points the way instead, since a ring at the edge of the screen would pass for a touch button.
Ref<SceneObject> AddLocator(SceneObject& thing, std::string name, Vec3 offset) {
    SceneObject& object = thing.AddChild(std::move(name));
    HudMarker& marker = object.Add<HudMarker>();
    marker.offset = offset;
    marker.edgeMargin = 56;
    AddIcon(object, "Ring", Icon("ring_bold"), 64, kAmber);
    AddIcon(object, "Hand", Icon("hand"), 30, kAmber);
    SceneObject& arrow = AddRect(object, "Arrow", Placement::At(anchor::kCenter, {}, Vec2(56)));
    // Shaded, to stand out against whatever wall is behind it.
    AddIcon(arrow, "Shade", Icon("chevron_right"), 62, kSmoke);
    AddIcon(arrow, "Chevron", Icon("chevron_right"), 56, kAmber);
    marker.pointer = arrow;
    object.SetActive(false);
    return object;
}

void WireTutorialMarkers(SceneObject& lab, TutorialManager& tutorial) {
    tutorial.computerLocator = AddLocator(*lab.FindChild("Computer"), "TutorialLocator", {0, 0.5f, 0});
    // The counter takes the loot and the button sells it. The terminal by the door has nothing to do in the
    // lesson, which holds the door open; marking it only led a new player to a refusal.
    // The counter's ring lies on its top: one floating above it led the eyes past the counter, to no prompt.
    tutorial.locatorSales = AddLocator(*lab.FindChild("SaleCounter"), "TutorialLocator", {0, 0.08f, 0});
    tutorial.locatorSalesButton = AddLocator(*lab.FindChild("SalesButton"), "TutorialLocator", {0, 0.2f, 0});
    // Both lie the same way from the lab: their arrows make one double arrow.
    tutorial.locatorSalesButton->Get<HudMarker>()->orbit *= 0.8f;
    tutorial.buttonPortal = AddLocator(*lab.FindChild("PortalLever"), "TutorialLocator", {0, 1.3f, 0});
    // On the floor between the spawn and the computer, in plain view.
    tutorial.almondSpawnPosition = lab.FindChild("TutorialItem");
}

void WireTutorial(SceneObject& screen, TutorialManager& tutorial) {
    const auto hint = [](SceneObject& parent, std::string name, std::string term, Vec2 offset = {0, -200},
                         Vec2 size = {520, 70}) -> Ref<SceneObject> {
        // Narrow enough to leave the interact button clear, which a thumb needs for most lessons.
        SceneObject& panel = AddHidden(parent, std::move(name), offset, size);
        AddLine(panel, "Text", std::move(term), 22, kAmber);
        return panel;
    };
    tutorial.popUpTutorialScreen = hint(screen, "TutorialLook", "Tutorial/Look");
    tutorial.popUpTutorialWalk = hint(screen, "TutorialWalk", "Tutorial/Walk");
    // It comes while the terminal is open: over its backdrop, and beside its pages, which are as tall as the
    // screen allows, so that it covers neither them nor the funds above them.
    tutorial.popUpTutorialComputer = hint(AddScreen("TutorialOverTerminal", kMenuLayer + 1),
                                          "TutorialComputer", "Tutorial/Computer", {-470, 0}, {300, 160});
    tutorial.popUpScan = hint(screen, "TutorialScan", "Tutorial/Scan");
    tutorial.sellItemPopup = hint(screen, "TutorialSell", "Tutorial/Sell");
    tutorial.popUpButtonPortal = hint(screen, "TutorialPortal", "Tutorial/Portal");
    const auto pointer = [&](std::string name, Vec2 corner, Vec2 offset) -> Ref<SceneObject> {
        SceneObject& icon =
            AddImage(screen, std::move(name), kAmber, Icon("hand"), Placement::At(corner, offset, {64, 64}))
                .Object();
        // They point at the touch controls: the stick, the look area, the scan button.
        icon.Add<ShownFor>(InputScheme::Touch);
        icon.SetActive(false);
        return icon;
    };
    tutorial.fingerRight = pointer("FingerRight", anchor::kRight, {-200, 0});
    tutorial.fingerLeft = pointer("FingerLeft", anchor::kBottomLeft, {200, 200});
    tutorial.fingerScan = pointer("FingerScan", anchor::kBottomRight, {-200, 320});
}

} // namespace

void WireRunHud(const PlayerHud& hud, RoundManager& round, SceneObject& lab) {
    SceneObject& screen = AddScreen("RunHud", kHudLayer + 1);
    SceneObject& manager = screen.AddChild("Notifications");
    NotificationManager& notifications = manager.Add<NotificationManager>();
    WireClock(screen, notifications);
    WirePopups(screen, notifications);
    WireBoard(screen, notifications);
    // One may come while the terminal is open: over its backdrop, so that the dimming does not swallow it.
    WireErrors(AddScreen("ErrorsOverTerminal", kMenuLayer + 1), round);
    WireEyes(notifications, WireDeathPanel(screen, round));
    TutorialManager& tutorial = screen.AddChild("Tutorial").Add<TutorialManager>();
    WireTutorial(screen, tutorial);
    WireTutorialMarkers(lab, tutorial);
    WireRunCareer(screen);
    WireRewardFeedback();

    SceneObject& menus = AddScreen("RunMenus", kMenuLayer);
    WireEnding(menus, notifications, round);
    WirePause(menus, round);
    // The pause button, for touch.
    AddTouchButton(hud.touchControls, "Pause", Key::None, Icon("pause"), anchor::kTopRight, kPauseButtonPlace,
                   kPauseButtonSize)
        .clicked.Connect(&round, &RoundManager::PauseGame);
}

} // namespace drennholt
