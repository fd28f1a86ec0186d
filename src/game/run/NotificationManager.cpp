/*
 * Drives the HUD's timed panels: the run clock, item and sale popups, the quota banner, the
 * players' board, the end-of-cycle steps and the final rewards. OnCreate hides the panels and
 * connects them to round, player and item events, which start most of the work; OnFrame only looks
 * for a failed save. The clock's methods share isTimerRunning, hasShownHourPanel and the local
 * player's place, which together decide whether the panel shows and whether its intro plays.
 * Longer displays are routines or tween sequences that hide their own panel at the end.
 */
#include "game/run/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/items/Item.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/TutorialManager.h"
#include "net/session/NetworkRunner.h"
#include "platform/localisation/Localisation.h"

#include <cmath>

namespace drennholt {

namespace {

constexpr Color kGreen = Color::Hex(0x1ecc1e);
constexpr Color kRed = Color::Hex(0xcc2c1e);
constexpr float kPopupHold = 4;
constexpr float kShownTemporarilySeconds = 5;
constexpr float kEyesOpenSeconds = 5.5f;

Tween Fade(const Ref<CanvasGroup>& group, float to, float seconds) {
    return TweenTo(FieldOf(group, &CanvasGroup::alpha), to, seconds);
}

void SetAlpha(const Ref<CanvasGroup>& group, float alpha) {
    if (group)
        group->alpha = alpha;
}

/// A whole number without decimals, anything else as it comes.
std::string Money(float value) {
    // 150.0 prints as "150" and 12.5 as "12.5".
    return value == std::floor(value) ? fmt::format("{}", static_cast<long long>(value))
                                      : fmt::format("{}", value);
}

} // namespace

void NotificationManager::OnCreate() {
    BecomeInstance();
    for (const Ref<SceneObject>& panel :
         {hourPanel, profitPanel, quotaTimeLeftPanel, popUpLastDay, popUpSaveFailed, playerRewardPanel,
          metQuotaPanel, firedPanel, exitDeathPanel})
        if (panel)
            panel->SetActive(false);

    RoundEvents& round = Service<RoundEvents>();
    round.clockStarted.Connect(this, &NotificationManager::StartClockTimer);
    round.hourPanelShown.Connect(this, &NotificationManager::ShowHourPanel);
    round.hourPanelHidden.Connect(this, &NotificationManager::HideHourPanel);
    // Without a reset the panel still counts as shown, so the next clock starts without its intro;
    // a reset clears that as well.
    round.clockStopped.Connect(this, [this](bool reset) {
        EndClockTimer();
        if (reset)
            ForceResetHourPanel();
    });
    round.playersBoardWanted.Connect(this, &NotificationManager::PopupPlayerRewards);
    round.daysLeftBannerWanted.Connect(this, &NotificationManager::ShowQuotaTimeLeft);
    round.lastDayBegun.Connect(this, &NotificationManager::LastDayHint);
    round.quotaMet.Connect(this, &NotificationManager::StartMetQuotaRoutine);
    round.gameOverBegun.Connect(this, &NotificationManager::StartEndingRoutine);
    // Payments add up here until RewardsRoutine counts up to the sums: 50 and then 30 silver show
    // as 80.
    round.rewardPaid.Connect(this, [this](int silver, int gold) {
        rewardSilver += silver;
        rewardGold += gold;
    });
    PlayerEvents& player = Service<PlayerEvents>();
    // The clock belongs to the tunnel: the lab's threshold and the way out of the tunnel put it away.
    player.enteredLab.Connect(this, [this] { HideHourPanel(false); });
    player.leftInBetween.Connect(this, [this] { HideHourPanel(false); });
    // Back into a tunnel whose clock runs. A clock that this very step started shows itself, intro and all.
    player.enteredInBetween.Connect(this, [this] {
        // StartClockTimer has already activated the panel when it plays the intro. Calling
        // ShowHourPanel(false) on top would kill those tweens and jump to the final size.
        if (isTimerRunning && hourPanel && !hourPanel->IsActiveSelf())
            ShowHourPanel(false);
    });
    player.smokeDeathEnded.Connect(this, &NotificationManager::ShowRewardsAndExit);
    player.spawned.Connect(this, [this](FirstPersonController&) { OpenEyes(); });
    Service<ItemEvents>().extracted.Connect(this, &NotificationManager::ShowItemPopup);
}

// Pops.

void NotificationManager::PopInUIElement(const Ref<SceneObject>& element, float duration, Ease ease) {
    if (!element)
        return;
    element->SetActive(true);
    element->SetLocalScale(Vec3(0));
    TweenTo(ScaleOf(element), Vec3(1), duration).Eased(ease);
}

void NotificationManager::PopOutUIElement(const Ref<SceneObject>& element, float duration, Ease ease) {
    if (!element)
        return;
    // The element is switched off only once it has shrunk. The callback holds its own reference
    // and tests it again, as the element may be gone by then.
    TweenTo(ScaleOf(element), Vec3(0), duration).Eased(ease).OnComplete([element] {
        if (element)
            element->SetActive(false);
    });
}

// The duration covers both fades: 2.2 seconds are 0.5 in, 1.2 at full strength and 0.5 out. A null
// group finishes at once, without the wait.
Routine NotificationManager::FadeCanvasGroup(Ref<CanvasGroup> group, float duration) {
    if (!group)
        co_return;
    Fade(group, 1, 0.5f).Eased(Ease::InOutSine);
    // The wait starts together with the fade in, so only the fade out is taken off the duration.
    co_await Seconds(duration - 0.5);
    Fade(group, 0, 0.5f).Eased(Ease::InOutSine);
    co_await Seconds(0.5);
}

// The run clock.

std::string NotificationManager::ClockText(double remaining) {
    // Rounds down and stops at zero: 125.7 seconds give "2:05", and a negative rest gives "0:00".
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, remaining)));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

bool NotificationManager::LocalPlayerInBetween() const {
    const FirstPersonController* player = LocalCharacter();
    return player && player->IsSpawned() && player->playerInBetween;
}

void NotificationManager::StartClockTimer(double startTime, double endTime) {
    // Read before isTimerRunning is set below, or each start would look like a restart and the
    // intro would not play.
    const bool ran = isTimerRunning || hasShownHourPanel;
    clockStartTime = startTime;
    clockEndTime = endTime;
    isTimerRunning = true;
    // Only one routine may write the time, so the old one ends before a new one starts with the
    // new end time.
    clock.Stop();
    if (!ran)
        ShowHourPanel(true);
    else if (LocalPlayerInBetween())
        ShowHourPanel(false);
    clock = StartRoutine(ClockRoutine());
}

Routine NotificationManager::ClockRoutine() {
    const NetworkRunner* runner = NetworkRunner::instance();
    if (!runner) {
        isTimerRunning = false;
        HideHourPanel(true);
        co_return;
    }
    while (true) {
        if (!isTimerRunning) {
            HideHourPanel(true);
            co_return;
        }
        // The rest is worked out anew from the session's simulation time on each pass, so waits
        // that run a little long do not add up to an error.
        double remaining = clockEndTime - NetworkRunner::instance()->SimulationTime();
        if (remaining <= 0) {
            // Zero is still written to the label and stays for a second; the next pass sees the
            // flag cleared, hides the panel and ends the routine.
            isTimerRunning = false;
            remaining = 0;
        }
        if (hourTime)
            hourTime->SetText(ClockText(remaining));
        co_await Seconds(1);
    }
}

void NotificationManager::ShowHourPanel(bool playIntro) {
    if (!hourPanel)
        return;
    const bool first = !hasShownHourPanel;
    // Without the intro the panel is for players in the tunnel only. The very first showing is let
    // through wherever the player is.
    if (!playIntro && !first && !LocalPlayerInBetween())
        return;
    hasShownHourPanel = true;
    KillTweens(hourPanel);
    // The fade acts on the canvas group rather than on the panel, so it is kept in hourTween and
    // killed separately from the panel's tweens.
    hourTween.Kill();
    hourPanel->SetActive(true);
    if (playIntro) {
        if (hourIntroSound)
            hourIntroSound->Play();
        // The intro fades in at 3.6 times the size within one second, holds that size until the
        // fourth and shrinks to normal by the sixth.
        hourPanel->SetLocalScale(Vec3(3.6f));
        SetAlpha(hourCanvasGroup, 0);
        hourTween = Fade(hourCanvasGroup, 1, 1);
        TweenTo(ScaleOf(hourPanel), Vec3(1), 2).Delayed(4).Eased(Ease::OutQuad);
    } else {
        // A killed intro can leave the panel half faded and oversized, so both values are set
        // outright.
        SetAlpha(hourCanvasGroup, 1);
        hourPanel->SetLocalScale(Vec3(1));
    }
}

void NotificationManager::HideHourPanel(bool force) {
    // An unforced hide is refused while the clock runs and the player is in the tunnel. Callers
    // that change the player's place must therefore update playerInBetween first.
    if (!hourPanel || (!force && isTimerRunning && LocalPlayerInBetween()))
        return;
    KillTweens(hourPanel);
    hourTween.Kill();
    SetAlpha(hourCanvasGroup, 0);
    hourPanel->SetActive(false);
}

// Leaves hasShownHourPanel set, so a later StartClockTimer takes the clock for one already
// introduced.
void NotificationManager::EndClockTimer() {
    isTimerRunning = false;
    clock.Stop();
    HideHourPanel(true);
}

// Changes the text alone; ForceResetHourPanel also stops the clock and hides the panel.
void NotificationManager::ResetHourPanel() {
    if (hourTime)
        hourTime->SetText("6:00");
    LogInfo("Hour panel reset");
}

void NotificationManager::ShowTemporarily() {
    if (!hourPanel)
        return;
    const Ref<SceneObject> panel = hourPanel;
    KillTweens(panel);
    hourTween.Kill();
    panel->SetActive(true);
    panel->SetLocalScale(Vec3(1));
    hourTween = Fade(hourCanvasGroup, 1, 0.5f);
    // The five seconds include the half-second fade in, so the panel is at full strength for 4.5
    // and gone after 5.5.
    Sequence(panel)
        .AppendInterval(kShownTemporarilySeconds)
        .Append(Fade(hourCanvasGroup, 0, 0.5f))
        .AppendCallback([panel] { panel->SetActive(false); })
        .Unscaled();
}

void NotificationManager::ForceResetHourPanel() {
    clock.Stop();
    isTimerRunning = false;
    clockStartTime = clockEndTime = 0;
    if (hourTime)
        hourTime->SetText("6:00");
    // This makes the next StartClockTimer count as a first start, with intro and sound.
    hasShownHourPanel = false;
    if (hourPanel) {
        KillTweens(hourPanel);
        hourTween.Kill();
        SetAlpha(hourCanvasGroup, 0);
        hourPanel->SetLocalScale(Vec3(1));
        hourPanel->SetActive(false);
    }
    LogInfo("Force reset performed on the hour panel");
}

// Items and sales.

void NotificationManager::ShowItemPopup(const Item& item, int value) {
    // A name and value pair already in the set is skipped: a second "Lamp" worth 40 brings no
    // popup, while one worth 45 does.
    if (!shownItems.insert(fmt::format("{}_{}", item.itemName, value)).second || !itemPopupPanel ||
        !itemPopupObject)
        return;
    SceneObject& row = itemPopupObject(*itemPopupPanel, Translate(item.itemCode), value, item.itemIcon);
    auto& group = row.GetOrAdd<CanvasGroup>();
    group.alpha = 0;
    // The row starts with no height and unfolds while it fades in.
    row.SetLocalScale({1, 0, 1});
    const Ref<SceneObject> shown = row;
    TweenTo(ScaleOf(shown), Vec3(1), 0.3f).Eased(Ease::OutBack);
    // The row lives for 0.5 + 4 + 0.5 = 5 seconds and then destroys itself; the check covers a row
    // removed sooner.
    Sequence(shown)
        .Append(Fade(group, 0.9f, 0.5f))
        .AppendInterval(kPopupHold)
        .Append(Fade(group, 0, 0.5f))
        .AppendCallback([shown] {
            if (shown)
                shown->Destroy();
        })
        .Unscaled();
    if (notificationAudioSource && itemPopupSound)
        notificationAudioSource->PlayOneShot(itemPopupSound);
}

void NotificationManager::PopupSoldItems(const SoldItemsTally& tally) {
    // Noted before the panel is checked, so a sale counts for the tutorial even in a scene without
    // the panel.
    if (TutorialManager* tutorial = TutorialManager::instance(); tutorial && !tutorial->didTutorial)
        tutorial->didSale = true;
    if (!profitPanel)
        return;
    // Ends the sequence of an earlier sale, whose last step would otherwise hide the panel in the
    // middle of this one.
    KillTweens(profitPanel);
    profitPanel->SetActive(true);
    SetAlpha(profitCanvasGroup, 0);
    profitPanel->SetLocalScale(Vec3(1.2f));
    TweenTo(ScaleOf(profitPanel), Vec3(1), 0.5f).Eased(Ease::OutBack);
    if (anchorItemSold) {
        // Clears the rows of the previous sale, which stay under the anchor after the panel is
        // hidden.
        anchorItemSold->DestroyChildren();
        if (soldItemObject)
            for (const SoldItemsTally::Line& line : tally.Lines())
                soldItemObject(*anchorItemSold,
                               fmt::format("{} (x{}) : {}$", line.name, line.count, Money(line.sum)));
    }
    if (totalProfit)
        totalProfit->SetText(Translate("TotalProfit", {Money(tally.Total())}));
    if (notificationAudioSource && profitPopupClip)
        notificationAudioSource->PlayOneShot(profitPopupClip);
    const Ref<SceneObject> panel = profitPanel;
    Sequence(panel)
        .Append(Fade(profitCanvasGroup, 1, 0.5f))
        .AppendInterval(kPopupHold)
        .Append(Fade(profitCanvasGroup, 0, 0.5f))
        .AppendCallback([panel] { panel->SetActive(false); })
        .Unscaled();
}

// The days, the board and the end of a cycle.

void NotificationManager::ShowQuotaTimeLeft() {
    const RoundManager* round = RoundManager::instance();
    // daysToQuota is networked state, so it is read only once the round manager can access it.
    if (!quotaTimeLeftPanel || !round || !round->CanAccessNetworkedState())
        return;
    quotaTimeLeftPanel->SetActive(false);
    KillTweens(quotaTimeLeftPanel);
    const int days = round->daysToQuota;
    // Three days is where a new cycle begins, straight after a met quota: time enough, so green.
    const std::string term = days >= 3 ? "3days" : days == 2 ? "2days" : days == 1 ? "1days" : "0days";
    if (quotaLeftText)
        quotaLeftText->SetTerm(term);
    if (quotaTimeLeftImage)
        quotaTimeLeftImage->color = (days >= 2 ? kGreen : kRed).WithAlpha(0);
    quotaTimeLeftPanel->SetLocalScale({1, 0, 1});
    quotaTimeLeftPanel->SetActive(true);
    const Ref<SceneObject> panel = quotaTimeLeftPanel;
    const Ref<Image> image = quotaTimeLeftImage;
    const auto alpha = [image](float to, float seconds) {
        const float from = image ? image->color.a : 0;
        return Tween(image, seconds, [image, from, to](float t) { image->color.a = Lerp(from, to, t); });
    };
    Sequence(panel)
        .Append(TweenTo(ScaleOf(panel), Vec3(1), 0.5f).Eased(Ease::OutBack))
        .Join(alpha(0.7f, 0.5f))
        .AppendInterval(kPopupHold)
        .Append(TweenTo(ScaleOf(panel), Vec3(1, 0, 1), 0.5f).Eased(Ease::InBack))
        .Join(alpha(0, 0.5f))
        .AppendCallback([panel] { panel->SetActive(false); })
        .Unscaled();
}

void NotificationManager::OnFrame() {
    // The popup is tested first, so without one the scheduler is not asked for its failure at all.
    if (popUpSaveFailed && PlayerPrefsSaveScheduler::TakeFailureToTell())
        SaveFailedHint();
}

void NotificationManager::SaveFailedHint() {
    PopInUIElement(popUpSaveFailed, 0.5f, Ease::OutBounce);
    const Ref<SceneObject> hint = popUpSaveFailed;
    // The 5.5 seconds count from the start of the pop in, which takes half a second, so the hint
    // stands at full size for five.
    Sequence(this).AppendInterval(5.5f).AppendCallback([hint] { PopOutUIElement(hint, 0.5f, Ease::InBack); });
}

void NotificationManager::LastDayHint() {
    PopInUIElement(popUpLastDay, 0.5f, Ease::OutBounce);
    const Ref<SceneObject> hint = popUpLastDay;
    // Works as in SaveFailedHint, with three seconds at full size.
    Sequence(this).AppendInterval(3.5f).AppendCallback([hint] { PopOutUIElement(hint, 0.5f, Ease::InBack); });
}

void NotificationManager::PopupPlayerRewards() {
    // All rows are emptied first, because BoardRoutine fills only as many as there are players,
    // and names from an earlier board would remain in the rest.
    for (const PlayerRow& row : playerDetailElement)
        for (const Ref<Label>& text : {row.playerName, row.playerNotes, row.playerLifeStatus})
            if (text)
                text->SetText("");
    if (!playerRewardPanel)
        return;
    playerRewardPanel->SetActive(true);
    SetAlpha(playerCanvasGroup, 0);
    playerRewardPanel->SetLocalScale(Vec3(1.2f));
    Fade(playerCanvasGroup, 1, 0.5f);
    TweenTo(ScaleOf(playerRewardPanel), Vec3(1), 0.5f).Eased(Ease::OutBack);
    // An earlier board's routine would go on writing rows and hide the panel while the new one is
    // being read.
    board.Stop();
    board = StartRoutine(BoardRoutine());

    int collected = 0;
    int inMap = 0;
    // Spawned items are split by place: 30 and 20 in the lab and 15 elsewhere give 50 collected
    // and 15 in the map.
    for (const ItemObject* item : World().FindAll<ItemObject>())
        if (item->IsSpawned())
            (item->itemInLab ? collected : inMap) += item->currentItemValue;
    if (totalItemsCollected)
        totalItemsCollected->SetText(Translate("TotalCollected", {collected}));
    if (totalItemsValue)
        totalItemsValue->SetText(Translate("TotalValueInMap", {inMap}));
}

Routine NotificationManager::BoardRoutine() {
    const NetworkRunner* runner = NetworkRunner::instance();
    std::size_t row = 0;
    for (const PlayerId id : runner ? runner->Players() : std::vector<PlayerId>{}) {
        const Ref<NetworkObject> object = NetworkRunner::instance()->PlayerObject(id);
        const PlayerMatchStatus* status = object ? object->Object().Get<PlayerMatchStatus>() : nullptr;
        // A player without a spawned status is passed over before the row number moves on, so no
        // empty row is left between the others.
        if (!status || !status->IsSpawned())
            continue;
        // Players beyond the rows that the scene provides are left off the board.
        if (row >= playerDetailElement.size())
            break;
        const PlayerRow& shown = playerDetailElement[row++];
        // The name and the cause come from the other peers, so their labels take no markup.
        if (shown.playerName)
            shown.playerName->SetText(std::string(*status->playerName));
        if (shown.playerLifeStatus)
            shown.playerLifeStatus->SetText(Translate(status->playerDead ? "Dead" : "Alive"));
        if (shown.playerNotes)
            shown.playerNotes->SetText(std::string(*status->playerDetail));
        // One row appears each second. With three players the rows come at 0, 1 and 2 seconds, the
        // hold starts at 3, the fade at 7, and the panel is off at 7.5.
        co_await Seconds(1);
    }
    co_await Seconds(kPopupHold);
    Fade(playerCanvasGroup, 0, 0.5f);
    co_await Seconds(0.5);
    if (playerRewardPanel)
        playerRewardPanel->SetActive(false);
}

Routine NotificationManager::StepsRoutine(Ref<SceneObject> panel, std::array<Ref<CanvasGroup>, 3> steps) {
    if (!panel)
        co_return;
    panel->SetActive(true);
    // All steps are made invisible before the first one runs, or the later ones would be on screen
    // ahead of their turn.
    for (const Ref<CanvasGroup>& step : steps) {
        SetAlpha(step, 0);
    }
    for (const Ref<CanvasGroup>& step : steps) {
        if (lifeSupportOff)
            lifeSupportOff->Play();
        // Waits for each step to finish, so the three take 3 x 2.2 = 6.6 seconds. A missing step
        // still plays its sound but takes no time.
        co_await StartRoutine(FadeCanvasGroup(step, 2.2f));
    }
    panel->SetActive(false);
}

void NotificationManager::StartMetQuotaRoutine() {
    StartRoutine(StepsRoutine(metQuotaPanel, metQuotaSteps));
}

void NotificationManager::StartEndingRoutine() {
    StartRoutine(StepsRoutine(firedPanel, firedSteps));
}

// The eyes.

void NotificationManager::OpenEyes() {
    if (eyeBlinkAnimator)
        eyeBlinkAnimator->SetOpen(true);
    const Ref<SceneObject> overlay = eyeBlink;
    if (!overlay)
        return;
    // Calling this again restarts the wait, so an overlay shown by a new blink is not switched off
    // by the timer of the last one.
    KillTweens(overlay);
    Sequence(overlay).AppendInterval(kEyesOpenSeconds).AppendCallback([overlay] {
        overlay->SetActive(false);
    });
}

// The end of a game.

void NotificationManager::ShowRewardsAndExit() {
    // The claim is recorded before the display starts, so it does not depend on the panel being
    // present or the count reaching its end.
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordRunRewardClaimed();
    StartRoutine(RewardsRoutine());
}

Routine NotificationManager::RewardsRoutine() {
    // Clears what an earlier showing left, then the parts return in a fixed order: silver, gold if
    // there is any, and the exit button last.
    for (const Ref<CanvasGroup>& group : {goldCanvas, exitButton, silverCanvas}) {
        SetAlpha(group, 0);
        if (group)
            group->Object().SetActive(false);
    }
    for (const Ref<Label>& quantity : {silverQuantity, goldQuantity})
        if (quantity)
            quantity->SetText("0");
    if (!exitDeathPanel)
        co_return;
    exitDeathPanel->SetActive(true);
    SetAlpha(exitPanelCanvasGroup, 0);
    Fade(exitPanelCanvasGroup, 1, 1);
    co_await Seconds(1);

    const auto countUp = [this](const Ref<CanvasGroup>& group, const Ref<Label>& quantity, int to) {
        if (group)
            group->Object().SetActive(true);
        Fade(group, 1, 0.5f);
        // The pause runs alongside the fade, and the count follows it, so each currency takes 1.5
        // seconds. The callback copies the label reference because it runs after this lambda has
        // returned.
        return Sequence(this).AppendInterval(0.5f).Append(
            TweenCount(quantity, 0, to, 1, [quantity](int shown) {
                if (quantity)
                    quantity->SetText(std::to_string(shown));
            }));
    };
    co_await countUp(silverCanvas, silverQuantity, rewardSilver);
    // With no gold its group stays hidden and the exit button comes 1.5 seconds sooner; silver is
    // counted even at zero.
    if (rewardGold > 0)
        co_await countUp(goldCanvas, goldQuantity, rewardGold);
    // Reached only after the counts, 1 + 1.5 + 1.5 = 4 seconds in when there is gold, so the
    // button cannot be pressed before the sums are shown.
    if (exitButton)
        exitButton->Object().SetActive(true);
    Fade(exitButton, 1, 0.5f);
}

} // namespace drennholt
