#include "content/Scenes.h"
#include "engine/ui/AnchoredRect.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/career/screens/CompanyLevelUpPopupUI.h"
#include "game/profile/CurrencyManager.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

/// Just short of level 2, which the start of a shift brings.
constexpr int kStartingCxp = 110;
constexpr double kDeskSeconds = 180;

/// What the bot saw at the desk, for the checks.
struct Desk {
    bool levelUpPutOff = false;
    int silverBeforeClaim = 0;
    int silverAfterClaim = 0;
    int silverAfterSecondTap = 0;
    /// Reroll and reset tokens once both were used; the promotion brings more later.
    int tokensLeft = -1;
    int promotionsStamped = 0;
    int popUpsClaimed = 0;
    bool done = false;
};

bool Shown(std::string_view name) {
    for (const AnchoredRect* rect : World().FindAll<AnchoredRect>())
        if (rect->Object().name == name)
            return true;
    return false;
}

int Silver() {
    return CurrencyManager::instance()->GetSilverCurrency();
}

/// Today's first contract is to start a game, and this week's first to report on a third day.
void Arrange(int /*member*/) {
    const UtcTicks now = Time().UtcNow();
    CompanyContractState start;
    start.contractId = "daily_start";
    start.cadence = CompanyContractCadence::Daily;
    Prefs().SetString(kDailyContractKeys.states, CompanyContractStateListWrapper{{start}}.ToJson());
    Prefs().SetString(kDailyContractKeys.nextReset, std::to_string(now + kTicksPerHour * 20));
    CompanyContractState checkIn;
    checkIn.contractId = "weekly_check_in";
    checkIn.cadence = CompanyContractCadence::Weekly;
    // Reported for work on the two days before.
    checkIn.uniqueProgressValues = {FormatDayKey(now - 2 * kTicksPerDay), FormatDayKey(now - kTicksPerDay)};
    checkIn.progress = 2;
    Prefs().SetString(kWeeklyContractKeys.states, CompanyContractStateListWrapper{{checkIn}}.ToJson());
    Prefs().SetString(kWeeklyContractKeys.nextReset, std::to_string(now + kTicksPerDay * 6));
    Prefs().SetInt(kDailyContractKeys.rerollTokens, 1);
    Prefs().SetInt(kDailyContractKeys.resetTokens, 1);
    Prefs().SetInt(std::string(kTotalCxpKey), kStartingCxp);
}

Routine Shift(Ref<Bot> bot, std::shared_ptr<Desk> desk) {
    // The same hands go on in the menu.
    bot->Object().KeepAcrossLoads();
    co_await Seconds(2);
    desk->levelUpPutOff = World().FindAll<CompanyLevelUpPopupUI>(Inactive::Include).empty() &&
                          CompanyLevelManager::IsLevelRewardPending(2);
    co_await bot->Press(Key::Escape);
    co_await RealSeconds(0.5);
    co_await bot->Tap("Exit");
    co_await Until([] { return Scenes().ActiveName() == "Menu" && Shown("LevelUp"); });
    co_await RealSeconds(2);
    co_await bot->Tap("Later");
    co_await RealSeconds(1);

    co_await bot->Tap("Contracts");
    co_await RealSeconds(1.5);
    desk->silverBeforeClaim = Silver();
    co_await bot->Tap("Mission_Claim");
    co_await RealSeconds(1);
    desk->silverAfterClaim = Silver();
    co_await bot->Tap("Mission_Claim");
    co_await RealSeconds(1);
    desk->silverAfterSecondTap = Silver();
    co_await bot->Tap("RerollToken_Use");
    co_await RealSeconds(1);
    co_await bot->Tap("ResetToken_Use");
    co_await RealSeconds(1);
    desk->tokensLeft =
        CompanyContractsManager::DailyRerollTokens() + CompanyContractsManager::DailyResetTokens();

    // The week's contract pays enough XP for a promotion, and the pop-ups follow one another.
    co_await bot->Tap("Weekly_Quest_Button");
    co_await RealSeconds(1);
    co_await bot->Tap("Mission_Claim");
    for (double idle = 0; idle < 3;) {
        co_await RealSeconds(0.5);
        const bool promotion = Shown("Promotion");
        if (!promotion && !Shown("LevelUp")) {
            idle += 0.5;
            continue;
        }
        idle = 0;
        co_await RealSeconds(2.5);
        co_await bot->Tap("Claim");
        ++desk->popUpsClaimed;
        co_await RealSeconds(0.15);
        if (promotion && Shown("Stamp"))
            ++desk->promotionsStamped;
        co_await RealSeconds(1);
    }
    desk->done = true;
}

Verdict Play(Crew& crew) {
    Verdict verdict;
    const auto fault = [&](bool holds, std::string what) {
        if (!holds)
            verdict.faults.push_back(std::move(what));
    };
    Member& member = crew.members.front();
    const auto desk = std::make_shared<Desk>();
    const Ref<Bot> bot = member.bot;
    member.device->Do([&] { bot->StartRoutine(Shift(bot, desk)); });
    fault(crew.RunUntil([&] { return desk->done; }, kDeskSeconds),
          "The bot did not finish at the desk in time.");

    member.device->Do([&] {
        auto& contracts = *CompanyContractsManager::instance();
        fault(!contracts.TryGetSnapshot("daily_start"),
              "The reset token left the day's contracts as they were.");
        fault(desk->levelUpPutOff, "The level of the shift's start was not put off until the menu.");
        fault(desk->silverAfterClaim == desk->silverBeforeClaim + 100,
              fmt::format("The day's contract paid {} silver, not 100.",
                          desk->silverAfterClaim - desk->silverBeforeClaim));
        fault(desk->silverAfterSecondTap == desk->silverAfterClaim, "A second tap paid the contract again.");
        fault(desk->tokensLeft == 0, "The reroll and the reset token were not both spent.");
        const auto week = contracts.TryGetSnapshot("weekly_check_in");
        fault(week && week->isClaimed,
              "The week's contract, done in play on the third day, was not claimed.");
        fault(desk->promotionsStamped >= 1, "No promotion was claimed and stamped.");
        fault(!CompanyLevelManager::IsPromotionRewardPending(3), "The promotion at level 3 still waits.");
        fault(CompanyLevelManager::IsLevelRewardPending(2),
              "The level put off for later was not kept for later.");
        verdict.rounds = 1;
    });
    return verdict;
}

} // namespace

Scenario CareerScenario() {
    return {"career",
            "A shift completes the day's contract and reaches level 2; in the menu the level waits for "
            "later, the "
            "board pays the contract once and spends a reroll and a reset, and the week's contract brings a "
            "promotion that is claimed and stamped",
            Play, Arrange};
}

} // namespace drennholt
