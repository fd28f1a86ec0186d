/*
 * Drives the contracts manager through its public calls and checks its sets, its signals and what
 * it stores in Prefs. Two catalogues serve most tests: one with more contracts than slots, for
 * resets, rerolls and redraws, and one small enough to be active as a whole, where one contract's
 * completion or pay feeds another. Reports such as a completed run raise progress, completion
 * allows a claim, and a claim pays into the wallet, the career and the token counts. Signals are
 * noted as lines of text, so the tests also fix their order, with the save ahead of the signals
 * about it.
 */
#include "game/career/contracts/CompanyContractsManager.h"

#include "CareerTest.h"

#include <climits>

namespace drennholt {
namespace {

using enum CompanyContractCadence;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

/// More than fit in a set. Each wants two completed runs.
std::string Plenty(std::string_view settings = {}) {
    // The doubled braces are fmt's escape for a literal brace. The letter keeps daily and weekly
    // ids apart, d0 to d9 and w0 to w9.
    const auto list = [](char letter) {
        std::string contracts;
        for (int number = 0; number < 10; ++number)
            contracts += fmt::format("{{contractId: {}{}, objective: {{targetAmount: 2}}}},", letter, number);
        return contracts;
    };
    // The settings go on a line of their own as top-level keys, so a test can add slot counts to
    // the same contracts.
    return fmt::format("dailyContracts: [{}]\nweeklyContracts: [{}]\n{}", list('d'), list('w'), settings);
}

/// So few that all are active.
constexpr auto kChain = R"(
dailyContracts:
  - contractId: sell
    objective: {objectiveType: ItemSold, targetAmount: 2}
    rewards:
      - {rewardType: Silver, amount: 300}
      - {rewardType: Gold, amount: 5}
      - {rewardType: CompanyXP, amount: 100}
      - {rewardType: WeeklyResetToken, amount: 2}
  - {contractId: earn, objective: {objectiveType: CurrencyEarned, targetAmount: 1000, targetIds: [silver]}}
  - {contractId: spend, objective: {objectiveType: CurrencySpent, targetAmount: 1000}}
  - {contractId: weeklies, objective: {objectiveType: WeeklyContractsCompleted}}
weeklyContracts:
  - contractId: dailies
    objective: {objectiveType: DailyContractsCompleted, targetIds: [sell]}
    rewards: [{rewardType: CompanyXP, amount: 38}]
  - {contractId: claims, objective: {objectiveType: CompletedRewardsClaimed, targetAmount: 9, targetIds: [Daily]}}
  - {contractId: days, objective: {objectiveType: DailyCheckIn, targetAmount: 9}}
)";

class CompanyContractsManagerTest : public CareerTest {
protected:
    // The ids come in slot order, so an index into them is also the slot a reroll takes.
    static Lines Ids(CompanyContractCadence cadence) {
        Lines ids;
        for (const auto& state : Contracts().GetStates(cadence))
            ids.push_back(state->contractId);
        return ids;
    }

    static std::vector<int> Progress(CompanyContractCadence cadence) {
        std::vector<int> progress;
        for (const CompanyContractSnapshot& snapshot : Contracts().GetSnapshots(cadence))
            progress.push_back(snapshot.progress);
        return progress;
    }

    // An id that is not active makes value() throw, which fails the test instead of passing as
    // progress 0.
    static int ProgressOf(std::string_view id) { return Contracts().TryGetSnapshot(id).value().progress; }
    static void Sell(int count) { Contracts().RecordItemSold("TV", count, 50, 100, false, false); }

    // Only what happens after this call is noted, so tests call it once their setup is done.
    // Heard() then hands over the lines gathered since it was last asked.
    void Listen() {
        // The outer call fixes the verb, and the function it returns adds the contract's id,
        // giving lines such as "completed sell".
        const auto contract = [](const char* what) {
            return [what](const CompanyContractSnapshot& snapshot) {
                return fmt::format("{} {}", what, snapshot.definition->contractId);
            };
        };
        Note(Service<CareerEvents>().contractsSaved, "saved");
        Note(Contracts().ContractsChanged, "changed");
        Note(Contracts().ContractProgressChanged, contract("progress"));
        Note(Contracts().ContractCompleted, contract("completed"));
        Note(Contracts().ContractClaimed, contract("claimed"));
        Note(Contracts().ContractSetReset,
             [](CompanyContractCadence cadence) { return fmt::format("reset {}", EnumName(cadence)); });
    }
};

TEST_F(CompanyContractsManagerTest, SetsResetOnTimeThroughAWeekWithTheGamePaused) {
    AddContracts(Plenty()).RecordRunCompleted();
    Note(Contracts().ContractSetReset, [](CompanyContractCadence cadence) {
        // Sixteen characters keep the date, hour and minute, so the seconds of the reset do not
        // matter.
        return fmt::format("{} {:.16}", EnumName(cadence), FormatIso8601(Time().UtcNow()));
    });
    // Resets follow the UTC clock, so they have to arrive even when game time stands still.
    Time().scale = 0;

    // From Monday noon.
    device->Run(6 * 86'400, 30);
    // Six days on it is Sunday noon. The daily set has been renewed six times and lost its run,
    // while the weekly set still holds it.
    EXPECT_THAT(Progress(Daily), Each(0));
    EXPECT_THAT(Progress(Weekly), Each(1));
    device->Run(86'400, 30);
    EXPECT_THAT(Progress(Weekly), Each(0));
    EXPECT_EQ(Heard(), (Lines{"Daily 2026-01-06T08:00", "Daily 2026-01-07T08:00", "Daily 2026-01-08T08:00",
                              "Daily 2026-01-09T08:00", "Daily 2026-01-10T08:00", "Daily 2026-01-11T08:00",
                              "Daily 2026-01-12T08:00", "Weekly 2026-01-12T08:00"}));
}

TEST_F(CompanyContractsManagerTest, AReportAfterALongAbsenceLandsInOneNewSet) {
    AddContracts(Plenty()).RecordRunCompleted();
    const CompanyContractSnapshot old = Contracts().GetDailySnapshots().front();
    Note(Contracts().ContractSetReset, "reset");
    // As a screen does.
    Contracts().ContractsChanged.Connect(this, [] { EXPECT_THAT(Progress(Daily), SizeIs(4)); });

    // More than three weeks of resets were missed, and the 28th is a Wednesday past 8 o'clock. One
    // daily and one weekly reset cover them all, with the next due on the 29th and on Monday, 2
    // February.
    Time().SetUtcNow(ToTicks({2026, 1, 28, 9}));
    Contracts().RecordRunCompleted();
    EXPECT_THAT(Heard(), SizeIs(2));
    // The late report first brings the sets up to date and then counts, so the run lands in the
    // new contracts and not in the expired ones.
    EXPECT_THAT(Progress(Daily), Each(1));
    // A snapshot taken earlier keeps the replaced state alive with its own progress.
    EXPECT_EQ(old.state->progress, 1);
    EXPECT_EQ(Contracts().DailyResetUtc(), (UtcDate{2026, 1, 29, 8}));
    EXPECT_EQ(Prefs().GetString("CompanyContracts_NextWeeklyResetUtcTicks"),
              std::to_string(ToTicks({2026, 2, 2, 8})));
}

TEST_F(CompanyContractsManagerTest, ChecksInOnceAUtcDay) {
    // The second start falls on the same UTC day, so the check-in is not counted again although
    // the session is new.
    for (int start = 0; start < 2; ++start) {
        Restart(kTicksPerHour);
        AddContracts(kChain);
        device->RunFrames();
        EXPECT_EQ(ProgressOf("days"), 1);
    }
    // Regaining focus is enough for a check-in. The day turns at midnight UTC, not at the 8
    // o'clock reset, so midnight on the 6th already counts.
    device->SetFocused(false);
    Time().SetUtcNow(ToTicks({2026, 1, 6}));
    device->SetFocused(true);
    EXPECT_EQ(ProgressOf("days"), 2);
    EXPECT_EQ(Prefs().GetString("CompanyContracts_LastAutoCheckInUtcDate"), "20260106");
}

TEST_F(CompanyContractsManagerTest, ADamagedSetIsRedrawnAndTheOtherKept) {
    AddContracts(Plenty());
    // The daily set is damaged in three ways: text cut short, an id the catalogue does not have,
    // and a reset time that is not a number.
    for (const auto& [key, text] : {std::pair{"CompanyContracts_DailyStates", "{\"states\":[{"},
                                    {"CompanyContracts_DailyStates", R"({"states":[{"contractId":"gone"}]})"},
                                    {"CompanyContracts_NextDailyResetUtcTicks", "soon"}}) {
        // A fresh weekly set puts its progress back to 0, so the run below makes it exactly 1 on
        // each pass. Without this it would carry over from the pass before.
        Contracts().DebugForceWeeklyReset();
        Contracts().RecordRunCompleted();
        Prefs().SetString(key, text);
        Contracts().ReloadProgressFromExternalSave();
        EXPECT_EQ(Progress(Daily), std::vector(4, 0)) << text;
        EXPECT_EQ(Progress(Weekly), std::vector(3, 1)) << text;
    }
    EXPECT_TRUE(device->Logged(LogLevel::Warning,
                               "CompanyContractsManager: Could not load saved contracts from "
                               "CompanyContracts_DailyStates. "));
}

TEST_F(CompanyContractsManagerTest, ASetFollowsTheCataloguesSlotsAndTargets) {
    AddContracts(Plenty()).RecordRunCompleted();
    // A running set is adjusted, not redrawn: the four dailies keep their progress and two new
    // ones join at 0. Zero weekly slots still leave one contract.
    Contracts().SetCatalog(
        FromYaml<CompanyContractCatalog>(Plenty("dailyContractSlots: 6\nweeklyContractSlots: 0")));
    EXPECT_EQ(Progress(Daily), (std::vector{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Progress(Weekly), std::vector{1});

    // The manager's catalogue is shared and const, so the change is made on a copy and handed in
    // as a new one.
    CompanyContractCatalog easier = *Contracts().Catalog();
    easier.dailyContractSlots = 40;
    for (CompanyContractDefinition& contract : easier.weeklyContracts)
        contract.objective.targetAmount = 1;
    Contracts().SetCatalog(std::make_shared<const CompanyContractCatalog>(easier));
    // Forty slots cannot be filled from ten contracts, so all ten become active.
    EXPECT_THAT(Ids(Daily), SizeIs(10));
    // The weekly contract already had progress 1, so lowering its target to 1 completes it. The
    // dailies still want 2 and are not claimed.
    EXPECT_EQ(Contracts().ClaimAllCompletedContracts(), 1);
}

TEST_F(CompanyContractsManagerTest, ARerollReplacesOneContractAndAResetAllOfASet) {
    AddContracts(Plenty()).RecordRunCompleted();
    const Lines daily = Ids(Daily);
    const Lines weekly = Ids(Weekly);
    const UtcTicks weeklyReset = Contracts().GetNextResetTicks(Weekly);
    EXPECT_FALSE(Contracts().TryUseDailyRerollToken(2));
    EXPECT_FALSE(Contracts().TryUseWeeklyResetToken());
    Contracts().DebugGrantTestTokens();
    Listen();

    // Valid slots here are 0 to 3. The two refusals cost no token and raise no signal, as the
    // lines heard below and the two tokens left out of three show.
    EXPECT_FALSE(Contracts().TryUseDailyRerollToken(-1));
    EXPECT_FALSE(Contracts().TryUseDailyRerollToken(4));
    EXPECT_TRUE(Contracts().TryUseDailyRerollToken(2));
    EXPECT_EQ(Heard(), (Lines{"saved", "changed", "saved", "changed"}));
    EXPECT_EQ(Progress(Daily), (std::vector{1, 1, 0, 1}));
    // The replacement must differ from the whole old set, not just from the contract it replaces.
    EXPECT_THAT(daily, Not(Contains(Ids(Daily)[2])));
    EXPECT_EQ(Prefs().GetInt("CompanyContracts_DailyRerollTokens"), 2);

    EXPECT_TRUE(Contracts().TryUseWeeklyResetToken());
    EXPECT_EQ(Heard(), (Lines{"saved", "changed", "saved", "reset Weekly", "changed"}));
    EXPECT_NE(Ids(Weekly), weekly);
    EXPECT_THAT(Progress(Weekly), Each(0));
    // A token renews the set early but leaves the scheduled reset where it was.
    EXPECT_EQ(Contracts().GetNextResetTicks(Weekly), weeklyReset);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs().GetInt("CompanyContracts_WeeklyResetTokens", -1), 0);
}

TEST_F(CompanyContractsManagerTest, ATokenPaysWhatIsDoneAndUnclaimedBeforeItReplacesIt) {
    // Ten dailies, each done by one run and paying 100 silver and 100 XP.
    std::string dailies;
    for (int number = 0; number < 10; ++number)
        dailies += fmt::format("{{contractId: d{}, objective: {{targetAmount: 1}}, rewards: [{{rewardType: "
                               "Silver, amount: 100}}, {{rewardType: CompanyXP, amount: 100}}]}},",
                               number);
    AddContracts(fmt::format("dailyContracts: [{}]", dailies)).RecordRunCompleted();
    AddCareer();
    CurrencyManager& wallet = AddWallet();
    // The pair is silver and total experience. One contract pays 100 of each, so the figures count
    // the contracts paid so far.
    const auto paid = [&] { return std::pair(wallet.GetSilverCurrency(), Career().TotalCxp()); };
    const auto claimable = [] {
        std::vector<bool> list;
        for (const CompanyContractSnapshot& snapshot : Contracts().GetSnapshots(Daily))
            list.push_back(snapshot.IsClaimable());
        return list;
    };
    ASSERT_EQ(claimable(), (std::vector{true, true, true, true}));
    EXPECT_TRUE(Contracts().ClaimContract(Ids(Daily)[1]));
    // Without a token nothing is replaced, and nothing is paid.
    EXPECT_FALSE(Contracts().TryUseDailyRerollToken(0));
    EXPECT_FALSE(Contracts().TryUseDailyResetToken());
    EXPECT_EQ(paid(), std::pair(100, 100));

    Contracts().GrantDailyRerollTokens(1);
    Contracts().GrantDailyResetTokens(1);
    const Lines before = Ids(Daily);
    EXPECT_TRUE(Contracts().TryUseDailyRerollToken(0));
    // Slot 0 was done but unclaimed, so the reroll pays it on the way out: 100 + 100 = 200.
    EXPECT_EQ(paid(), std::pair(200, 200));
    EXPECT_NE(Ids(Daily)[0], before[0]);
    EXPECT_EQ(claimable(), (std::vector{false, false, true, true}));

    // The claimed one is not paid again, and the new one is not done.
    EXPECT_TRUE(Contracts().TryUseDailyResetToken());
    // Only slots 2 and 3 were still owed, which takes 200 to 400.
    EXPECT_EQ(paid(), std::pair(400, 400));
    EXPECT_EQ(claimable(), (std::vector{false, false, false, false}));
}

TEST_F(CompanyContractsManagerTest, ATokenIsKeptWhenThereIsNothingToDraw) {
    // With one daily contract, already active, and no weekly ones, there is nothing to swap in.
    AddContracts("dailyContracts: [{contractId: only}]").DebugGrantTestTokens();
    EXPECT_FALSE(Contracts().TryUseDailyRerollToken(0));
    EXPECT_FALSE(Contracts().TryUseWeeklyResetToken());
    EXPECT_EQ(Prefs().GetInt("CompanyContracts_GenerationSalt"), 1);

    // Without a catalogue the sets become empty, but the granted tokens stay.
    Contracts().SetCatalog(nullptr);
    EXPECT_FALSE(Contracts().TryUseDailyRerollToken(0));
    EXPECT_FALSE(Contracts().TryUseDailyResetToken());
    Contracts().RecordRunCompleted();
    EXPECT_THAT(Progress(Daily), IsEmpty());
    EXPECT_EQ(Contracts().DailyRerollTokens(), 3);
    EXPECT_EQ(Contracts().WeeklyResetTokens(), 1);

    // Adding to the 3 tokens held stops at INT_MAX, and taking 5 from 1 stops at 0.
    Contracts().GrantDailyRerollTokens(INT_MAX);
    EXPECT_EQ(Contracts().DailyRerollTokens(), INT_MAX);
    Contracts().GrantWeeklyResetTokens(-5);
    EXPECT_EQ(Contracts().WeeklyResetTokens(), 0);
}

TEST_F(CompanyContractsManagerTest, ACompletionCountsTowardOthersOnlyOneStepDeep) {
    AddContracts(kChain);
    Listen();
    // A report with a count of 0 changes nothing, so it neither saves nor signals.
    Contracts().RecordQuotaMet(0);
    EXPECT_THAT(Heard(), IsEmpty());
    Sell(1);
    EXPECT_EQ(Heard(), (Lines{"saved", "progress sell", "changed"}));

    // By the time this signal is raised the new state is already in Prefs, so whoever listens can
    // read it there.
    Service<CareerEvents>().contractsSaved.Connect(this, [] {
        EXPECT_THAT(Prefs().GetString("CompanyContracts_DailyStates"), HasSubstr("\"completed\":true"));
    });
    Sell(5);
    EXPECT_EQ(Heard(), (Lines{"saved", "progress sell", "completed sell", "changed", //
                              "saved", "progress dailies", "completed dailies", "changed"}));
    // Selling completes a daily contract, which completes the weekly "dailies". That second
    // completion is not passed on, which keeps contracts that count each other from running in
    // circles.
    EXPECT_EQ(ProgressOf("weeklies"), 0);
}

TEST_F(CompanyContractsManagerTest, AClaimPaysOnceAndItsPayCountsToo) {
    AddContracts(kChain);
    AddCareer();
    CurrencyManager& wallet = AddWallet();
    Note(Career().LevelUpGranted,
         [](const CompanyLevelUpEvent& event) { return std::string(EnumName(event.xpSource)); });
    EXPECT_FALSE(Contracts().ClaimContract("sell"));
    EXPECT_FALSE(Contracts().ClaimContract("unknown"));
    Sell(2);
    Listen();

    // Not even from inside the payment.
    Service<WalletEvents>().earned.Connect(
        this, [](auto, int) { EXPECT_FALSE(Contracts().ClaimContract("sell")); });
    // Ids match without regard to case. The silver paid out counts at once toward "earn", so
    // claiming one contract moves another before the claim itself is announced.
    EXPECT_TRUE(Contracts().ClaimContract("SELL"));
    EXPECT_EQ(Heard(), (Lines{"saved", "progress earn", "changed", // the silver
                              "saved", "changed", "changed",       // the tokens
                              "saved", "claimed sell", "changed",  //
                              "saved", "progress claims", "changed"}));
    EXPECT_EQ(wallet.GetSilverCurrency(), 300);
    EXPECT_EQ(wallet.GetGoldCurrency(), 5);
    EXPECT_EQ(Career().TotalCxp(), 100);
    EXPECT_EQ(Contracts().WeeklyResetTokens(), 2);
    EXPECT_EQ(ProgressOf("earn"), 300);

    // What is left is the weekly "dailies". Its 38 XP on top of 100 make 138, exactly level 2, and
    // the level-up names the weekly contracts as its source.
    EXPECT_EQ(Contracts().ClaimAllCompletedContracts(), 1);
    EXPECT_THAT(Heard(), Contains("CompanyContractsWeekly"));
    // This contract counts daily claims only, so the weekly claim leaves it at 1.
    EXPECT_EQ(ProgressOf("claims"), 1);
    wallet.SpendCurrency(kSilver, 120, "upgrade");
    EXPECT_EQ(ProgressOf("spend"), 120);
}

TEST_F(CompanyContractsManagerTest, WithoutAWalletPayGoesIntoTheProfile) {
    // One below the limit, so that the 5 gold of the claim must stop at INT_MAX instead of
    // wrapping.
    Prefs().SetInt(kGold, INT_MAX - 1);
    AddContracts(kChain);
    Note(Service<WalletEvents>().balancesSaved,
         [](int gold, int silver) { return fmt::format("{} {}", gold, silver); });
    Sell(2);
    EXPECT_EQ(Contracts().ClaimAllCompletedContracts(), 2);
    // The silver is stored first and the gold second, with one signal for each.
    EXPECT_EQ(Heard(), (Lines{"2147483646 300", "2147483647 300"}));
    EXPECT_EQ(ProgressOf("earn"), 300);
    EXPECT_EQ(AddWallet().GetSilverCurrency(), 300);
}

TEST_F(CompanyContractsManagerTest, AListenerThatThrowsDoesNotStopLaterResets) {
    AddContracts(Plenty()).ContractSetReset.Connect(this, [](auto) { throw std::runtime_error("listener"); });
    Time().SetUtcNow(ToTicks({2026, 1, 6, 8}));
    // The exception reaches the caller. The refresh must not stay marked as running afterwards, or
    // the next day's reset would never come.
    EXPECT_THROW(Contracts().RefreshContracts(), std::runtime_error);

    Contracts().ContractSetReset.Disconnect(this);
    Time().SetUtcNow(ToTicks({2026, 1, 7, 8}));
    Contracts().RefreshContracts();
    EXPECT_EQ(Contracts().DailyResetUtc(), (UtcDate{2026, 1, 8, 8}));
}

} // namespace
} // namespace drennholt
