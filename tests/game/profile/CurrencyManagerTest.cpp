/*
 * Checks the wallet of gold and silver: how a change travels, what is refused, where balances stop
 * and how labels follow. The fixture stores 100 gold and 5 silver before it creates the
 * CurrencyManager, so the tests count from there. A successful change saves the balances and
 * signals them for the cloud, then sends an analytics event, then signals the amount earned or
 * spent. Signals and events arrive by different channels, so Listen merges them into one list to
 * make their order visible.
 */
#include "game/profile/CurrencyManager.h"

#include "engine/ui/Label.h"
#include "game/profile/CurrencyUI.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/TestDevice.h"

#include <climits>

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class CurrencyManagerTest : public DeviceTest {
protected:
    CurrencyManagerTest() {
        Prefs().SetInt(kGold, 100);
        Prefs().SetInt(kSilver, 5);
        World().Create("Wallet").Add<CurrencyManager>();
        FirebasePlayerAnalytics::MarkFirebaseReady(true);
        // Drops what becoming ready sent, so that a test sees its own events alone.
        analytics.Take();
    }

    // Needs a living CurrencyManager: after a restart a test must create one before it calls this
    // or Balances.
    static CurrencyManager& Wallet() { return *CurrencyManager::instance(); }
    static std::pair<int, int> Balances() {
        return {Wallet().GetGoldCurrency(), Wallet().GetSilverCurrency()};
    }

    /// Notes the wallet's signals, each after the analytics events that came before it.
    void Listen() {
        // Taking the events empties the recorder, so none is listed twice. An event that follows
        // the last signal stays in the recorder and does not show up in the list.
        const auto note = [this](std::string line) {
            for (std::string& event : analytics.Take("qv_"))
                told.push_back(std::move(event));
            told.push_back(std::move(line));
        };
        WalletEvents& events = Service<WalletEvents>();
        events.balancesSaved.Connect(
            this, [=](int gold, int silver) { note(fmt::format("cloud {} {}", gold, silver)); });
        events.earned.Connect(
            this, [=](auto type, int amount) { note(fmt::format("earned {} {}", amount, type)); });
        events.spent.Connect(this,
                             [=](auto type, int amount) { note(fmt::format("spent {} {}", amount, type)); });
    }

    AnalyticsRecorder analytics;
    std::vector<std::string> told;
};

TEST_F(CurrencyManagerTest, AChangeReachesTheCloudThenAnalyticsThenTheContracts) {
    Listen();
    // A reward of 0 is accepted: it signals the balances and sends its event, but gives no
    // "earned" signal. The reward of 20 makes 5 silver into 25, and spending exactly the 100 gold
    // held is allowed.
    Wallet().RewardCurrency(kSilver, 0, "gameplay");
    Wallet().RewardCurrency(kSilver, 20, "daily_reward_ad");
    EXPECT_TRUE(Wallet().SpendCurrency(kGold, 100, "upgrade"));

    EXPECT_THAT(
        told,
        ElementsAre("cloud 100 5", StartsWith("qv_currency_earned currency=silver amount=0"), "cloud 100 25",
                    "qv_currency_earned currency=silver amount=20 total_gold=100 total_silver=25 "
                    "source=daily_reward_ad",
                    "earned 20 silver", "cloud 0 25",
                    "qv_currency_spent currency=gold amount=100 total_gold=0 total_silver=25 source=upgrade",
                    "spent 100 gold"));
    // Listen has connected a handler for the saved balances; without one, a change logs a cloud
    // warning, as the restart test expects.
    EXPECT_FALSE(device->Logged(LogLevel::Warning, "cloud"));
}

TEST_F(CurrencyManagerTest, ARefusalChangesNothingAndIsNeverReportedAsEarnedOrSpent) {
    Listen();
    // Saves first, so that unsaved changes at the end could come only from a refused call.
    Prefs().Save();
    // Currency names are case-sensitive, so "Gold" is unknown. A refused reward logs a warning and
    // sends no event, while a refused payment below sends a fail event.
    Wallet().RewardCurrency("Gold", 10, "gameplay");
    Wallet().RewardCurrency(kGold, -10, "gameplay");
    EXPECT_THAT(analytics.Take(), IsEmpty());
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "unknown currency \"Gold\""));
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "negative amount -10"));

    // One silver more than the 5 held, a negative amount, the int whose negation would overflow,
    // and an unknown currency that fails even for an amount of 0.
    for (const auto& [type, amount] :
         {std::pair{"silver", 6}, {"gold", -1}, {"gold", INT_MIN}, {"gems", 0}}) {
        EXPECT_FALSE(Wallet().SpendCurrency(type, amount, "upgrade"));
        EXPECT_THAT(analytics.Take(), ElementsAre(StartsWith("qv_currency_fail")));
    }
    EXPECT_EQ(Balances(), std::pair(100, 5));
    EXPECT_THAT(told, IsEmpty());
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
}

// 100 plus INT_MAX stops at INT_MAX instead of overflowing, and 5 silver less 2 leaves 3.
TEST_F(CurrencyManagerTest, BalancesStopAtTheLimitAndSurviveARestartWithoutACloud) {
    Wallet().RewardCurrency(kGold, INT_MAX, "gameplay");
    EXPECT_TRUE(Wallet().SpendCurrency(kSilver, 2, "gameplay"));
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "cannot update cloud currency"));
    // Nobody calls Save here: the preferences are written by themselves within 1.6 seconds.
    device->Run(1.6);
    EXPECT_FALSE(Prefs().HasUnsavedChanges());

    Restart();
    World().Create("Wallet").Add<CurrencyManager>();
    EXPECT_EQ(Balances(), std::pair(INT_MAX, 3));
}

TEST_F(CurrencyManagerTest, LabelsFollowTheirBalanceAtOnce) {
    std::vector<Label*> labels;
    // "gems" is no currency of the wallet, so its label must keep the "?" it was given.
    for (const char* type : {"gold", "silver", "gems"}) {
        SceneObject& object = World().Create(type);
        labels.push_back(&object.Add<Label>());
        labels.back()->SetText("?");
        object.Add<CurrencyUI>(type);
    }
    const auto shown = [&] { return labels[0]->Text() + " " + labels[1]->Text() + " " + labels[2]->Text(); };

    // The labels need a frame for their first text. After that no frame is run, so a change must
    // reach them within the call itself.
    device->RunFrames();
    EXPECT_EQ(shown(), "100 5 ?");
    Wallet().RewardCurrency(kSilver, 12'000, "gameplay");
    EXPECT_EQ(shown(), "100 12005 ?");
    Wallet().ApplyLoadedCurrency(7, 8);
    EXPECT_EQ(shown(), "7 8 ?");
    // Balances loaded from outside show on the labels but are not written to the preferences,
    // which still hold the 100 gold.
    EXPECT_EQ(Prefs().GetInt(kGold), 100);
}

} // namespace
} // namespace drennholt
