/*
 * These tests drive a simulated device through absences and check what the reminders left behind
 * pay on return. An absence is either a lost and regained focus, where the same manager lives on,
 * or a Restart followed by Launch, where all that carries over is what lies in the profile.
 * Pending reminders are read from the notification service or planted in reminders.json, and
 * payment is read from the silver and gold preferences. A wallet must be in the scene before
 * anything is paid, so most tests place it ahead of Launch.
 */
#include "game/profile/NotificationPushManager.h"

#include "game/profile/CurrencyManager.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/preferences/Preferences.h"
#include "support/FakeOperatingSystem.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class NotificationPushManagerTest : public DeviceTest {
protected:
    static void PlaceWallet() { World().Create("Wallet").Add<CurrencyManager>(); }

    /// The menu's toast, which shows what a reward has paid.
    static Label& PlaceToast() {
        auto& toast = World().Create("Toast").Add<MenuNotificationSystem>();
        SceneObject& panel = World().Create("Panel");
        toast.notificationPanel = panel;
        toast.notificationText = panel.Add<Label>();
        return *toast.notificationText;
    }

    /// Long enough for a cold start to pay.
    void Launch() {
        World().Create("Reminders").Add<NotificationPushManager>();
        device->Run(1.7);
    }

    // The clock jumps while the focus is away, so the hours count as absence and no frames run
    // through them. The 1.1 s afterwards matter: a return of 0.9 s does not yet count as one.
    void LeaveFor(UtcTicks away) {
        device->SetFocused(false);
        Time().SetUtcNow(Time().UtcNow() + away);
        device->SetFocused(true);
        device->Run(1.1);
    }

    // Plants a single reminder due at tick 0, so it is overdue at any launch. The data goes into
    // the JSON unescaped and must hold no quotes or backslashes; the doubled braces are how fmt
    // writes single ones.
    void LeaveOnDisk(std::string_view data) {
        WriteFileAtomically(profile / "reminders.json",
                            fmt::format(R"([{{"title": "", "text": "", "due": 0, "data": "{}"}}])", data));
    }

    static const std::vector<Notification>& Scheduled() { return Service<LocalNotifications>().Scheduled(); }
    static std::pair<int, int> SilverAndGold() { return {Prefs().GetInt(kSilver), Prefs().GetInt(kGold)}; }
};

// The rows stand on both sides of a threshold: 11 hours pay nothing and 12 pay 100. At 47 hours
// the 12-hour reminder has fallen due as well, yet the payment is 200 and not 300, so rewards
// replace each other and do not add up.
TEST_F(NotificationPushManagerTest, AColdStartPaysForTheLatestReminderThatFellDue) {
    const struct {
        int hoursAway;
        int silver;
        int gold;
    } cases[] = {{11, 0, 0},   {12, 100, 0},   {47, 200, 0},     {48, 300, 0},
                 {72, 500, 0}, {168, 700, 60}, {9000, 1000, 120}};

    // The manager started here, and again at the end of each pass, is the one that the next
    // Restart shuts down.
    Launch();
    for (const auto& [hoursAway, silver, gold] : cases) {
        SCOPED_TRACE(hoursAway);
        // Preferences outlive a restart, so without this each pass would add to the silver of the
        // one before.
        Prefs().Remove(kSilver);
        Prefs().Remove(kGold);
        Restart(hoursAway * kTicksPerHour);
        PlaceWallet();
        const Label& toast = PlaceToast();
        Launch();

        EXPECT_EQ(SilverAndGold(), std::pair(silver, gold));
        // The file is used up even by the 11-hour return, which pays nothing.
        EXPECT_FALSE(exists(profile / "reminders.json"));
        if (silver > 0)
            EXPECT_THAT(toast.Text(), HasSubstr(fmt::format(" {} silver", silver)));
        else
            EXPECT_THAT(toast.Text(), IsEmpty());
    }
}

TEST_F(NotificationPushManagerTest, LeavingSchedulesSixAtMostEveryThirtySecondsAndReturningCancelsThem) {
    PlaceWallet();
    Launch();
    device->SetFocused(false);
    ASSERT_THAT(Scheduled(), SizeIs(6));
    // Keeps the bar and what follows it, the part that all six reminders of one leaving share.
    const std::string batchId = Scheduled()[0].data.substr(Scheduled()[0].data.find('|'));
    EXPECT_THAT(batchId, testing::MatchesRegex("\\|[0-9a-f]{32}"));
    for (const Notification& reminder : Scheduled()) {
        // The division drops any remainder, so a due time one tick short of 12 hours would read as
        // 11 and fail.
        EXPECT_EQ(reminder.data,
                  fmt::format("{}_hour_reward{}", (reminder.due - Time().UtcNow()) / kTicksPerHour, batchId));
        EXPECT_THAT(reminder.text, HasSubstr(" silver"));
    }

    // Too short a glance to count as a return.
    device->SetFocused(true);
    device->Run(0.9);
    device->SetFocused(false);
    device->Run(2);
    EXPECT_THAT(Scheduled(), SizeIs(6));

    LeaveFor(25 * kTicksPerHour);
    EXPECT_THAT(Scheduled(), IsEmpty());
    EXPECT_EQ(SilverAndGold(), std::pair(200, 0));

    // Still within thirty seconds of the last scheduling, so this leaving schedules nothing and
    // there is nothing to pay. The 25 hours by which the UTC clock jumped do not count towards
    // that interval; the 30 s run below do.
    LeaveFor(25 * kTicksPerHour);
    EXPECT_EQ(SilverAndGold(), std::pair(200, 0));
    device->Run(30);
    LeaveFor(25 * kTicksPerHour);
    EXPECT_EQ(SilverAndGold(), std::pair(400, 0));
}

TEST_F(NotificationPushManagerTest, AReminderPaysOnceAndWaitsForTheWallet) {
    LeaveOnDisk("24_hour_reward");
    Launch();
    EXPECT_EQ(SilverAndGold(), std::pair(0, 0));
    PlaceWallet();
    device->RunFrames();
    EXPECT_EQ(SilverAndGold(), std::pair(200, 0));
    EXPECT_EQ(Prefs().GetInt("ClaimedReturnReward_24_hour_reward"), 1);

    Restart();
    // Written after the restart, because a running manager leaves reminders of its own in this
    // file when the app goes down.
    LeaveOnDisk("24_hour_reward");
    PlaceWallet();
    Launch();
    EXPECT_EQ(SilverAndGold(), std::pair(200, 0));
    EXPECT_TRUE(device->Logged(LogLevel::Info, "Return reward already claimed: 24_hour_reward"));
}

TEST_F(NotificationPushManagerTest, NothingIsPaidForUnknownDataADamagedFileOrARefusedPermission) {
    const auto relaunch = [this](const std::function<void()>& prepare) {
        Restart();
        prepare();
        PlaceWallet();
        Launch();
        EXPECT_EQ(SilverAndGold(), std::pair(0, 0));
    };
    // What stands before the bar names the reward. A search for a known name anywhere in the data
    // would find the second half and pay 100.
    relaunch([this] { LeaveOnDisk("1_hour_reward|12_hour_reward"); });
    relaunch([this] {
        // This data would pay 100 with the permission granted, so the refusal alone is what stops
        // it.
        LeaveOnDisk("12_hour_reward|a");
        FakeOperatingSystem::Install().refused = {kNotificationPermission};
    });
    relaunch([this] { WriteFileAtomically(profile / "reminders.json", R"([{"due": "soon"}])"); });
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "reminders.json is damaged"));
}

TEST_F(NotificationPushManagerTest, AFileThatCannotBeWrittenCostsWarningsButNotTheReward) {
    PlaceWallet();
    Launch();
    // A directory with something in it stands where the file belongs, so it can be neither
    // replaced by a file nor simply removed.
    create_directories(profile / "reminders.json/in the way");
    LeaveFor(13 * kTicksPerHour);

    EXPECT_TRUE(device->Logged(LogLevel::Warning, "Failed to schedule"));
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "Failed to cancel"));
    EXPECT_EQ(SilverAndGold(), std::pair(100, 0));
}

} // namespace
} // namespace drennholt
