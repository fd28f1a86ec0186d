/*
 * Tests the components that let scene objects reach a career manager which may appear later than
 * they do, or not at all. A linker waits for its manager, hands it fallback data, announces the
 * link and then forwards calls to it. Note() collects signals and log lines, and Heard() returns
 * what has come in since it was last asked, so each check covers one stretch of time.
 */
#include "CareerTest.h"
#include "game/career/contracts/CompanyContractsManagerLinker.h"
#include "game/career/level/CompanyLevelManagerLinker.h"
#include "game/career/level/CompanyXPRewardLinker.h"

namespace drennholt {
namespace {

using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

using ManagerLinkerTest = CareerTest;

TEST_F(ManagerLinkerTest, LinksALateManagerAndGivesItTheScenesData) {
    auto& linker = World().Create("Board").Add<CompanyContractsManagerLinker>();
    linker.fallbackCatalog = FromYaml<CompanyContractCatalog>(
        "dailyContracts: [{contractId: run, rewards: [{rewardType: Gold, amount: 4}]}]");
    Note(linker.ManagerLinked, "linked");
    device->Run(3);
    EXPECT_THAT(Heard(), IsEmpty());

    // The manager brings no catalogue, so the one daily contract seen below must have come from
    // the linker's fallback.
    World().Create("Contracts").Add<CompanyContractsManager>();
    device->RunFrames();
    EXPECT_THAT(Heard(), SizeIs(1));
    EXPECT_THAT(linker.GetDailySnapshots(), SizeIs(1));

    // The contract is complete now, but there is one slot: -1 and 1 must pay nothing, and slot 0
    // pays its 4 gold.
    linker.RecordRunCompleted();
    for (const int slot : {-1, 1, 0})
        linker.ClaimDailySlot(slot);
    EXPECT_EQ(Prefs().GetInt(kGold), 4);

    // With the manager there it takes no frame, and the manager's own catalogue stays.
    linker.fallbackCatalog = FromYaml<CompanyContractCatalog>("{}");
    linker.Relink();
    EXPECT_THAT(Heard(), SizeIs(1));
    EXPECT_THAT(linker.GetDailySnapshots(), SizeIs(1));
}

TEST_F(ManagerLinkerTest, GivesUpAfterEightRealSecondsAndWarnsOnceAMiss) {
    // Game time stands still, so the limit below has to run on real time.
    Time().scale = 0;
    auto& linker = World().Create("Badge").Add<CompanyLevelManagerLinker>();
    linker.fallbackCareerTrack = FromYaml<CompanyCareerTrack>("{}");
    Note(device->log.written, [](LogLevel, std::string_view line) { return std::string(line); });
    Note(linker.ManagerLinked, "linked");
    const auto warnedOnce = testing::ElementsAre(
        StartsWith("Badge: CompanyLevelManagerLinker could not find CompanyLevelManager."));

    device->Run(7.9);
    EXPECT_THAT(Heard(), IsEmpty());
    device->Run(0.2);
    EXPECT_THAT(Heard(), warnedOnce);
    // These 10 XP are lost, not queued: the total below is 25 and not 35. The miss adds no second
    // warning either.
    linker.GrantCompanyXP(10);

    World().Create("Career").Add<CompanyLevelManager>();
    linker.GrantCompanyXP(25);
    EXPECT_EQ(Career().TotalCxp(), 25);
    EXPECT_THAT(Heard(), IsEmpty());

    // Having found a manager in between, the linker warns afresh about the next miss.
    Career().Object().Destroy();
    EXPECT_FALSE(linker.TryGetManager());
    EXPECT_THAT(Heard(), warnedOnce);
}

TEST_F(ManagerLinkerTest, AOneShotGrantIsUsedUpOnlyWhenAcceptedAndThenForGood) {
    // The scene and object names make up the preference key, so the door must be created after
    // "Lab" has finished loading.
    const auto enterLab = [this]() -> CompanyXPRewardLinker& {
        Scenes().Load(Scenes().Add({"Lab", [](Scene&) {}}));
        EXPECT_TRUE(device->RunUntil([] { return !Scenes().IsBusy(); }));
        auto& door = World().Create("Door").Add<CompanyXPRewardLinker>();
        door.oneShot = door.rememberOneShotInPlayerPrefs = true;
        return door;
    };
    CompanyXPRewardLinker& door = enterLab();
    door.GrantConfiguredCompanyXP();
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "Door: CompanyXPRewardLinker could not find"));
    AddCareer();
    // A grant of 0 is not accepted and, like the attempt without a manager, leaves the one shot
    // unused.
    door.GrantCompanyXP(0);
    door.GrantConfiguredCompanyXP();
    door.GrantConfiguredCompanyXP();
    EXPECT_EQ(Prefs().GetInt("CompanyLevel_OneShot_Lab_Door"), 1);

    Restart();
    AddCareer();
    enterLab().GrantConfiguredCompanyXP();
    // One grant is worth 25, so a second one, before or after the restart, would show as 50 or
    // more.
    EXPECT_EQ(Career().TotalCxp(), 25);
}

} // namespace
} // namespace drennholt
