/*
 * Provides a simulated device that runs the game's wallet, career, contracts and cloud mirror, for
 * tests that compare what devices hold. Launch starts the services, Earn and SpendGold change the
 * profile as play would, Settle waits until the cloud has the changes, and Held reads everything
 * back as one Progress. The shorthand functions reach the services of the device in scope, so they
 * are called inside Do or under a Device::Scope.
 */
#pragma once

#include "game/career/cloud/CareerCloudSave.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "platform/cloud/support/CloudDevice.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

inline CloudSavingManagerEK& Mirror() {
    return *CloudSavingManagerEK::instance();
}
inline CurrencyManager& Wallet() {
    return *CurrencyManager::instance();
}
inline CompanyContractsManager& Contracts() {
    return *CompanyContractsManager::instance();
}
inline CompanyLevelManager& Career() {
    return *CompanyLevelManager::instance();
}

/// One contract of each cadence is active. Which daily one depends on the company level.
inline std::shared_ptr<const CompanyContractCatalog> CloudTestCatalog() {
    // At level 1 the minimum level rules out "senior", so "junior" is drawn. From level 2 the
    // weights of 1000 against 0.0001 make "senior" all but certain. Two weekly slots for two
    // weekly contracts keep both active, which Held relies on when it looks up "runs".
    return std::make_shared<const CompanyContractCatalog>(
        CompanyContractCatalog::From(DataNode::Parse(R"(
dailyContractSlots: 1
dailyContracts:
  - {contractId: junior, weight: 0.0001, objective: {targetAmount: 20}}
  - {contractId: senior, weight: 1000, minimumCompanyLevel: 2, objective: {targetAmount: 20}}
weeklyContractSlots: 2
weeklyContracts:
  - {contractId: runs, objective: {targetAmount: 20}}
  - {contractId: days, objective: {objectiveType: DailyCheckIn, targetAmount: 7}}
)",
                                                     "test.yaml")));
}

/// What a player would hate to lose.
struct Progress {
    // Earn reads these numbers as gains, while Held returns totals. The order matters, because
    // Held fills the struct by position.
    int gold = 0;
    int silver = 0;
    std::string name;
    bool hasNurse = false;
    bool hasMiner = false;
    int speed = 0;
    int xp = 0;
    int weeklyRuns = 0;
    int tokens = 0;

    // A new field is compared without further work, but Earn, Held and PrintTo each have to learn
    // of it.
    bool operator==(const Progress&) const = default;
    // GoogleTest finds this by its name and argument type, and prints readable values when a
    // comparison fails.
    friend void PrintTo(const Progress& p, std::ostream* out) {
        *out << fmt::format(
            "gold {}, silver {}, '{}', nurse {}, miner {}, speed {}, xp {}, runs {}, tokens {}", p.gold,
            p.silver, p.name, p.hasNurse, p.hasMiner, p.speed, p.xp, p.weeklyRuns, p.tokens);
    }
};

/// A device with the profile's and the career's services.
class CloudGame : public CloudDevice {
public:
    void Launch(std::shared_ptr<CloudAccess> access) {
        // A null access stands for a device with no cloud.
        Start(std::move(access));
        (*this)->Do([] {
            World().Wire([] {
                World().Create("Wallet").Add<CurrencyManager>();
                World().Create("Mirror").Add<CloudSavingManagerEK>().Object().Add<CareerCloudSave>();
                World().Create("Career").Add<CompanyLevelManager>(CompanyCareerTrack::Load());
                World().Create("Contracts").Add<CompanyContractsManager>(CloudTestCatalog());
            });
        });
        (*this)->RunFrames();
    }

    /// Lets the game synchronise by itself, until the cloud has all of its changes.
    void Settle() {
        // Taking in an answer can itself produce changes to send, as a merge does, so one
        // synchronisation may not be enough. A device that still has some after five is treated as
        // going round in circles.
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(AwaitSync());
            if (!(*this)->Get<CloudStore>().HasPendingChanges())
                return;
        }
        FAIL() << "The device keeps finding changes to send.";
    }

    /// Adds to the profile, in the ways that the game does.
    void Earn(const Progress& gain) {
        (*this)->Do([&] {
            // A field left at its default changes nothing: an empty name is skipped, and a false
            // skin flag does not take the skin away.
            Wallet().RewardCurrency(kGold, gain.gold, "test");
            Wallet().RewardCurrency(kSilver, gain.silver, "test");
            if (!gain.name.empty())
                Mirror().SetPlayerName(gain.name);
            if (gain.hasNurse)
                Mirror().SetSkinOwnership("NURSE", true);
            if (gain.hasMiner)
                Mirror().SetSkinOwnership("MINER", true);
            // The mirror is given the new level, not the gain: from level 2, a gain of 1 passes 3.
            Prefs().SetInt(kSpeedKey, Prefs().GetInt(kSpeedKey) + gain.speed);
            Mirror().SetUpgradeLevel(kSpeedKey, Prefs().GetInt(kSpeedKey));
            Career().AddCompanyXP(gain.xp);
            for (int run = 0; run < gain.weeklyRuns; ++run)
                Contracts().RecordRunCompleted();
            Contracts().GrantDailyRerollTokens(gain.tokens);
        });
    }

    void SpendGold(int amount) {
        EXPECT_TRUE((*this)->Do([&] { return Wallet().SpendCurrency(kGold, amount, "test"); }));
    }

    Progress Held() {
        // All values are read within one Do, so no frame can run between them and mix two moments.
        return (*this)->Do([] {
            return Progress{Wallet().GetGoldCurrency(),
                            Wallet().GetSilverCurrency(),
                            PlayerNameValidator::GetSavedDisplayName(""),
                            Prefs().GetInt("NURSE") == 1,
                            Prefs().GetInt("MINER") == 1,
                            Prefs().GetInt(kSpeedKey),
                            Career().TotalCxp(),
                            Contracts().TryGetSnapshot("runs").value().progress,
                            Contracts().DailyRerollTokens()};
        });
    }

private:
    static constexpr std::string_view kSpeedKey = "UpgradeLevel_speed";
};

} // namespace drennholt
