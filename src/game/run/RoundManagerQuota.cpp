/*
 * Runs the quota cycle: it draws a quota, counts sales and days against it, and resolves it when
 * the days run out. The authority writes the networked figures, while the handlers also refresh
 * displays and send reports. A met quota pays, raises the run and opens a new cycle; a missed one
 * marks the game as over and kills the players. The payout depends on resolvedRun, rewardedRun and
 * currentRun, so the order in which they change matters.
 */
#include "engine/core/Log.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/UpgradeLevels.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

int RoundManager::CalculateQuota() const {
    const QuotaBounds bounds = QuotaBoundsFor(currentRun);
    // The upper end of the range is exclusive, hence the +1: bounds of 100 and 150 must be able to
    // give 150.
    int quota = Rng().Range(bounds.minimum, bounds.maximum + 1);
    if (IsSinglePlayer())
        quota = SinglePlayerQuota(quota);
    if (debugMode)
        LogInfo("New Quota for run {}: {} (min: {}, max: {})", currentRun.Get(), quota, bounds.minimum,
                bounds.maximum);
    return quota;
}

void RoundManager::InitializeQuotaAndDeadline() {
    RefreshSalePercentage();
    InitializeQuotaAndDeadlineRpc();
}

void RoundManager::OnNewQuotaCycle() {
    if (HasStateAuthority()) {
        // The draw is random, so only the authority makes it and sends out the result. Peers
        // drawing for themselves would show different quotas.
        SyncQuotaRpc(CalculateQuota());
        daysToQuota = kDaysPerQuota;
        currentItemsLab = 0;
    }
    UpdateUI();
    const NetworkRunner* runner = NetworkRunner::instance();
    FirebasePlayerAnalytics::TrackRunStarted(currentRun, LevelId(), currentQuota, daysToQuota,
                                             currentCurrency, runner && !runner->IsSinglePlayer());
}

void RoundManager::OnSyncQuota(int quota) {
    if (HasStateAuthority())
        currentQuota = quota;
    UpdateQuotaText();
}

// A sale counts twice, towards the quota and as money to spend. From 0 collected and 50 in hand, a
// sale of 100 gives 100 and 150. OnCharge lowers only the money, so spending never undoes quota
// progress.
void RoundManager::OnSaleProceeds(int itemValue) {
    if (HasStateAuthority()) {
        currentItemsLab += itemValue;
        currentCurrency += itemValue;
    }
    UpdateQuotaText();
    ShowCurrency();
    FirebasePlayerAnalytics::TrackQuotaProgress(currentRun, LevelId(), itemValue, currentItemsLab,
                                                currentQuota, currentCurrency);
}

void RoundManager::OnCharge(int amount) {
    // Held at zero: a charge of 50 against 30 leaves 0, not a debt.
    if (HasStateAuthority())
        currentCurrency = std::max(0, currentCurrency - amount);
    ShowCurrency();
}

void RoundManager::OnDayEnded() {
    // Only the authority can send this. Once the game is over, no day ends: the last one has resolved.
    if (!HasStateAuthority() || gameOver)
        return;
    // The day at 0 is still played. Going from 1 to 0 announces the last day, and the next day's
    // end reaches -1 and resolves the quota, so a count of 3 lasts four day ends.
    daysToQuota -= 1;
    if (daysToQuota == 0)
        RPCPopUp();
    FirebasePlayerAnalytics::TrackEvent("qv_quota_day_changed",
                                        {FirebasePlayerAnalytics::P("run", currentRun.Get()),
                                         FirebasePlayerAnalytics::P("level", std::string(LevelId())),
                                         FirebasePlayerAnalytics::P("days_left", daysToQuota.Get()),
                                         FirebasePlayerAnalytics::P("quota", currentQuota.Get()),
                                         FirebasePlayerAnalytics::P("collected", currentItemsLab.Get())});
    if (daysToQuota < 0) {
        // Put back to 0 so that the deadline never shows a negative count. The announcement above
        // has already been passed, so it is not repeated.
        daysToQuota = 0;
        if (debugMode)
            LogInfo("Last day to meet the quota.");
        // Noted before the result is sent, because RewardPlayers pays only when this matches the
        // current run.
        resolvedRun = currentRun.Get();
        NewNextRunRpc(currentItemsLab >= currentQuota);
    }
    roundEnded = false;
    if (debugMode)
        LogInfo("round Ended = {}", roundEnded.Get());
    UpdateDeadlineText();
}

void RoundManager::OnLastDay() {
    Service<RoundEvents>().lastDayBegun();
}

void RoundManager::OnQuotaResolved(bool quotaMet) {
    FirebasePlayerAnalytics::TrackQuotaResolved(currentRun, LevelId(), quotaMet, currentQuota,
                                                currentItemsLab, daysToQuota);
    if (quotaMet) {
        if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
            contracts->RecordQuotaMet(daysToQuota);
        if (CompanyLevelManager* career = CompanyLevelManager::instance())
            career->GrantQuotaSuccessXP();
        // Paid before the run number rises: afterwards resolvedRun would no longer match
        // currentRun and nothing would be paid.
        if (HasStateAuthority())
            RewardPlayers(true);
        if (debugMode)
            LogInfo("Quota met! Proceeding to next run.");
        // Raised before the new cycle starts, since CalculateQuota takes its bounds from the run
        // number.
        if (HasStateAuthority())
            currentRun += 1;
        InitializeQuotaAndDeadline();
        if (IsSinglePlayer())
            RequestInterstitialIfSinglePlayer("NewNextRunRpc");
        else if (debugMode)
            LogInfo("No ads, it's multiplayer");
        Service<RoundEvents>().quotaMet();
    } else {
        if (HasStateAuthority()) {
            // Failing in the very first run pays nothing; from run 2 on there is a reward for
            // failing too.
            if (currentRun > 1)
                RewardPlayers(false);
            // Before anything else can end another day.
            gameOver = true;
        }
        if (debugMode)
            LogInfo("Quota not met. Killing players.");
        KillPlayers();
    }
    UpdateUI();
}

// RewardPlayers calls this on the authority and sends the result to all, so the upgrade levels
// read there set the amount for everyone.
RunReward RoundManager::GetCurrentRunReward(bool metReward) const {
    const int profitLevel = UpgradeLevel("extraprofit");
    const RunReward reward = RunRewardFor(currentRun, metReward, profitLevel, UpgradeLevel("extrainsurance"));
    LogInfo("Multiplier is: {}", ProfitMultiplier(profitLevel));
    if (metReward)
        LogInfo("Final gold: {}, Final Silver: {}", reward.gold, reward.silver);
    else
        LogInfo("Final FailGold: {}, Final FailSilver: {}", reward.gold, reward.silver);
    return reward;
}

void RoundManager::RewardPlayers(bool metReward) {
    if (!HasStateAuthority()) {
        RequestRewardRPC(metReward);
        return;
    }
    // A cycle pays once, as it resolves, however often it is asked: a repeated request, or one that arrives
    // after a hand-over or in the next cycle, finds nothing to pay.
    if (resolvedRun != currentRun || rewardedRun >= currentRun)
        return;
    // With run 3 resolved and run 2 the last one paid, the first call pays and stores 3, and a
    // second finds 3 already paid.
    rewardedRun = currentRun.Get();
    const RunReward reward = GetCurrentRunReward(metReward);
    RewardAllRPC(reward.silver, reward.gold);
}

// Each peer credits its own wallet, and without one the event is not raised either. Amounts of
// zero or less are not credited and reach the event as 0.
void RoundManager::OnReward(int silver, int gold) {
    CurrencyManager* wallet = CurrencyManager::instance();
    if (!wallet)
        return;
    if (silver > 0)
        wallet->RewardCurrency(kSilver, silver, kRewardSource);
    if (gold > 0)
        wallet->RewardCurrency(kGold, gold, kRewardSource);
    Service<RoundEvents>().rewardPaid(std::max(0, silver), std::max(0, gold));
}

} // namespace drennholt
