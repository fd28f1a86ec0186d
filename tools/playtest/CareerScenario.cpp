/*
 * Drives one bot through a shift, the menu and the following morning, and checks what contracts,
 * levels and tokens paid. The state is first written into the preferences, and then Play starts
 * the Shift routine on the device and polls until its shared record says done. The routines only
 * note what they saw, and the checks run afterwards and collect faults. The second day restarts
 * the same member on its profile, so it builds on what the first day left: a level reward still
 * pending and a weekly contract already claimed.
 */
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
// The limit for each wait by itself, not for the whole scenario: the shift with its desk visit,
// the offer on the next day, and the morning's routine.
constexpr double kDeskSeconds = 180;
/// What level 2 pays.
constexpr int kLevelTwoSilver = 150;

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

/// The wallet and the day's set as the player quit, and what the next day's visit to the desk found.
struct NextDay {
    int silverAtQuit = 0;
    int goldAtQuit = 0;
    std::vector<std::string> setAtQuit;
    int silverAtStart = -1;
    int goldAtStart = -1;
    int silverAfterLevel = 0;
    int silverAfterWeekTap = 0;
    bool done = false;
};

// Compares the whole name of the object, case included, so a renamed prefab makes the waits on it
// run out.
bool Shown(std::string_view name) {
    for (const AnchoredRect* rect : World().FindAll<AnchoredRect>())
        if (rect->Object().name == name)
            return true;
    return false;
}

int Silver() {
    return CurrencyManager::instance()->GetSilverCurrency();
}

int Gold() {
    return CurrencyManager::instance()->GetGoldCurrency();
}

// The ids keep the order of the snapshots, and the next day's comparison heeds that order too.
std::vector<std::string> DailySet() {
    std::vector<std::string> ids;
    for (const CompanyContractSnapshot& contract : CompanyContractsManager::instance()->GetDailySnapshots())
        ids.push_back(contract.definition->contractId);
    return ids;
}

/// Today's first contract is to start a game, and this week's first to report on a third day.
void Arrange(int /*member*/) {
    // Taken once, so that the resets and the day keys below are all counted from the same moment.
    const UtcTicks now = Time().UtcNow();
    CompanyContractState start;
    start.contractId = "daily_start";
    start.cadence = CompanyContractCadence::Daily;
    Prefs().SetString(kDailyContractKeys.states, CompanyContractStateListWrapper{{start}}.ToJson());
    // Twenty hours outlast the shift, but not the restart a full day on: 24 is past 20, so the
    // daily set is due for renewal. The weekly reset, six days off, is still ahead then, which
    // keeps the claimed contract on the board.
    Prefs().SetString(kDailyContractKeys.nextReset, std::to_string(now + kTicksPerHour * 20));
    CompanyContractState checkIn;
    checkIn.contractId = "weekly_check_in";
    checkIn.cadence = CompanyContractCadence::Weekly;
    // Reported for work on the two days before.
    checkIn.uniqueProgressValues = {FormatDayKey(now - 2 * kTicksPerDay), FormatDayKey(now - kTicksPerDay)};
    // Has to agree with the number of days listed above; today's report makes it three.
    checkIn.progress = 2;
    Prefs().SetString(kWeeklyContractKeys.states, CompanyContractStateListWrapper{{checkIn}}.ToJson());
    Prefs().SetString(kWeeklyContractKeys.nextReset, std::to_string(now + kTicksPerDay * 6));
    Prefs().SetInt(kDailyContractKeys.rerollTokens, 1);
    Prefs().SetInt(kDailyContractKeys.resetTokens, 1);
    Prefs().SetInt(std::string(kTotalCxpKey), kStartingCxp);
}

// The record is shared and held by value, so it outlives a Play that stopped waiting. A verb that
// throws ends the routine before done is set, which Play then reports as running out of time.
Routine Shift(Ref<Bot> bot, std::shared_ptr<Desk> desk) {
    // The same hands go on in the menu.
    bot->Object().KeepAcrossLoads();
    co_await Seconds(2);
    // Inactive pop-ups count as well, so one that was made but hidden during the shift fails this.
    // It has to be read before the exit, as the menu is where the pop-up is meant to appear.
    desk->levelUpPutOff = World().FindAll<CompanyLevelUpPopupUI>(Inactive::Include).empty() &&
                          CompanyLevelManager::IsLevelRewardPending(2);
    co_await bot->Press(Key::Escape);
    co_await RealSeconds(0.5);
    co_await bot->Tap("Exit");
    co_await Until([] { return Scenes().ActiveName() == "Menu" && Shown("LevelUp"); });
    co_await RealSeconds(2);
    // Leaves the reward for level 2 pending, which both the first day's checks and the next
    // morning rely on.
    co_await bot->Tap("Later");
    co_await RealSeconds(1);

    co_await bot->Tap("Contracts");
    co_await RealSeconds(1.5);
    // Read after the level was put off and just before the tap, so that the difference is the
    // contract's pay alone.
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
    // The field starts at -1, so a shift that stops before this point cannot pass for one that
    // spent both tokens.
    desk->tokensLeft =
        CompanyContractsManager::DailyRerollTokens() + CompanyContractsManager::DailyResetTokens();

    // The week's contract pays enough XP for a promotion, and the pop-ups follow one another.
    co_await bot->Tap("Weekly_Quest_Button");
    co_await RealSeconds(1);
    co_await bot->Tap("Mission_Claim");
    // Ends after three seconds in a row without a pop-up, which is six empty looks. Two empty
    // looks bring idle to 1.0, and a pop-up on the third sets it back to 0, so a gap between two
    // pop-ups does not end the loop early.
    for (double idle = 0; idle < 3;) {
        co_await RealSeconds(0.5);
        // Kept from before the tap, so that the stamp is credited to the pop-up that was claimed,
        // whatever shows afterwards.
        const bool promotion = Shown("Promotion");
        if (!promotion && !Shown("LevelUp")) {
            idle += 0.5;
            continue;
        }
        idle = 0;
        co_await RealSeconds(2.5);
        co_await bot->Tap("Claim");
        ++desk->popUpsClaimed;
        // The stamp is looked for this soon after the tap; a longer wait could miss it if it goes
        // with the pop-up.
        co_await RealSeconds(0.15);
        if (promotion && Shown("Stamp"))
            ++desk->promotionsStamped;
        co_await RealSeconds(1);
    }
    desk->done = true;
}

/// Back the next morning: the level put off yesterday is offered again and claimed, and the week's contract,
/// claimed yesterday, is tapped once more.
Routine Morning(Ref<Bot> bot, std::shared_ptr<NextDay> day) {
    // Read before anything is claimed: it is compared with the wallet at the quit, and is also the
    // base for the level's pay.
    day->silverAtStart = Silver();
    day->goldAtStart = Gold();
    co_await RealSeconds(2.5);
    co_await bot->Tap("Claim");
    co_await RealSeconds(1.5);
    // Parts the two payments: starting from 400 silver, the checks want 550 here and still 550
    // after the weekly tap.
    day->silverAfterLevel = Silver();
    co_await bot->Tap("Contracts");
    co_await RealSeconds(1.5);
    co_await bot->Tap("Weekly_Quest_Button");
    co_await RealSeconds(1);
    co_await bot->Tap("Mission_Claim");
    co_await RealSeconds(1);
    day->silverAfterWeekTap = Silver();
    day->done = true;
}

// Needs the first day to have ended in the menu with level 2 put off. Quits, restarts a day later,
// waits for the offer, lets Morning play and then compares.
void ComeBackTomorrow(Crew& crew, const std::function<void(bool, std::string)>& fault) {
    if (crew.settings.profile.empty()) {
        fault(false, "The next day needs a profile folder to come back to.");
        return;
    }
    const auto day = std::make_shared<NextDay>();
    Member& member = crew.members.front();
    member.device->Do([&] {
        day->silverAtQuit = Silver();
        day->goldAtQuit = Gold();
        day->setAtQuit = DailySet();
    });
    // Long enough for the profile to be saved.
    crew.Run(2);
    crew.Restart(0, crew.settings.now + kTicksPerDay);
    const auto offered = [&] {
        return member.device->Do([] { return Scenes().ActiveName() == "Menu" && Shown("LevelUp"); });
    };
    // Without the offer, Morning would have nothing to claim, so the later checks are skipped.
    if (!crew.RunUntil(offered, kDeskSeconds)) {
        fault(false, "The level put off for later was not offered again the next day.");
        return;
    }
    // Reads the bot from the member after the restart instead of using one kept from the day
    // before.
    member.device->Do([&] { member.bot->StartRoutine(Morning(member.bot, day)); });
    // A timeout does not return: the checks below still run, and a wallet never read stays at -1
    // and fails the first of them.
    fault(crew.RunUntil([&] { return day->done; }, kDeskSeconds),
          "The bot did not finish the next day in time.");

    member.device->Do([&] {
        // A reminder may welcome the player back with a gift, but the wallet never falls back.
        fault(day->silverAtStart >= day->silverAtQuit && day->goldAtStart >= day->goldAtQuit,
              "The wallet came back with less than it had at the quit.");
        fault(day->silverAfterLevel - day->silverAtStart == kLevelTwoSilver &&
                  !CompanyLevelManager::IsLevelRewardPending(2),
              fmt::format("The level offered again paid {} silver, not {}.",
                          day->silverAfterLevel - day->silverAtStart, kLevelTwoSilver));
        fault(!CompanyLevelManager::IsPromotionRewardPending(3),
              "The promotion claimed the day before waits again.");
        fault(day->silverAfterWeekTap == day->silverAfterLevel,
              "The week's contract, claimed the day before, paid again.");
        const std::vector<std::string> today = DailySet();
        fault(!today.empty() && today != day->setAtQuit, "The next day brought no new set of contracts.");
        for (const CompanyContractSnapshot& contract :
             CompanyContractsManager::instance()->GetDailySnapshots())
            fault(!contract.isClaimed,
                  fmt::format("The new day's {} was claimed already.", contract.definition->contractId));
    });
}

Verdict Play(Crew& crew) {
    Verdict verdict;
    // Takes the condition that should hold, and notes the text when it does not. Nothing stops at
    // a fault, so one run can report several.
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
        // The arranged contract was claimed before the tokens were used, so its absence shows that
        // the set was replaced.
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
    // Comes after the first day's checks, as the restart and the morning's claim change what they
    // read.
    ComeBackTomorrow(crew, fault);
    return verdict;
}

} // namespace

Scenario CareerScenario() {
    return {.name = "career",
            .about =
                "A shift completes the day's contract and reaches level 2; in the menu the level waits for "
                "later, the board pays the contract once and spends a reroll and a reset, and the week's "
                "contract brings a promotion that is claimed and stamped; the next day, on the same "
                "profile, nothing is paid again, the level is offered again and pays once, and the day "
                "has a new set",
            .play = Play,
            .arrange = Arrange,
            // The desk is one player's, in the menu, where nobody else is.
            .mostPlayers = 1};
}

} // namespace drennholt
