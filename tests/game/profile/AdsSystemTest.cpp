/*
 * Drives AdsSystem against a fake ad service and judges it by the analytics events, the log and
 * the times at which the service was asked to load. A placed AdsSystem starts the service and,
 * once that succeeds, loads the interstitial and the rewarded ad. Show requests go through a
 * static call, so they can arrive before the start has finished or with no instance at all.
 * Reading the recorded events also clears them, so each check sees what came since the last one.
 */
#include "game/profile/AdsSystem.h"

#include "game/profile/FirebasePlayerAnalytics.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeAdService.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class AdsSystemTest : public DeviceTest {
protected:
    AdsSystemTest() {
        // Analytics events are held back until Firebase is ready; without this the recorder would
        // stay empty.
        FirebasePlayerAnalytics::MarkFirebaseReady(true);
        // Nothing here goes by the game's clock.
        Time().scale = 0;
    }

    static AdsSystem& Place() { return World().Create("Ads").Add<AdsSystem>(); }
    std::vector<std::string> AdEvents() { return analytics.Take("qv_ad_event"); }

    // Installed as a member, so the fake is in place before a test creates its AdsSystem.
    FakeAdService& service = FakeAdService::Install();
    const std::string rewardedUnit = Service<AdSettings>().rewardedUnitId;
    AnalyticsRecorder analytics;
};

// The two answers to an interstitial request: deferred while the service has not started,
// suppressed once it has.
const auto kDeferred = HasSubstr("ad_format=interstitial action=deferred status=waiting placement=default");
const auto kSuppressed =
    HasSubstr("ad_format=interstitial action=suppressed status=adfree placement=default");

// At 0.9 seconds the service is still starting, so two requests are deferred. By 1.5 seconds it
// has started and both ads are loaded. The two waiting requests give one suppressed event between
// them, right after the success; the last suppressed event belongs to the third request.
TEST_F(AdsSystemTest, StartsTheServiceLoadsBothAdsAndDropsWhatWasRequestedMeanwhileOnce) {
    AdsSystem& ads = Place();
    device->Run(0.9);
    AdsSystem::OnShow_Interstitial();
    AdsSystem::OnShow_Interstitial();
    EXPECT_FALSE(ads.IsRewardedAvailable());
    device->Run(0.6);
    EXPECT_TRUE(ads.IsRewardedAvailable());
    AdsSystem::OnShow_Interstitial();

    EXPECT_THAT(
        AdEvents(),
        ElementsAre(HasSubstr("ad_format=sdk action=initialize status=requested"), kDeferred, kDeferred,
                    HasSubstr("ad_format=sdk action=initialize status=success"), kSuppressed,
                    HasSubstr("interstitial action=loaded status=success placement=default ready=true"),
                    HasSubstr("rewarded action=loaded"), kSuppressed));
}

TEST_F(AdsSystemTest, TheServiceGetsTheSettingsAndALastingUserIdAndTheKeyIsNeverLogged) {
    Service<AdSettings>().appKey = "not-hexadecimal";
    // Debug logging is on so that the search for the key below covers the talkative case as well.
    Place().debugLogging = true;
    device->Run(2);
    const std::string userId = service.userId;
    // Eight digits without a leading zero, which fits the int it is stored as; after the restart
    // the stored number must be the same.
    EXPECT_THAT(userId, testing::MatchesRegex("[1-9][0-9]{7}"));
    EXPECT_EQ(service.appKey, "not-hexadecimal");
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "application key"));
    EXPECT_FALSE(device->Logged(LogLevel::Warning, "unit id"));
    for (const LogLevel level : {LogLevel::Info, LogLevel::Warning})
        EXPECT_FALSE(device->Logged(level, "not-hexadecimal"));

    Restart();
    Place();
    EXPECT_EQ(std::to_string(Prefs().GetInt("UserID")), userId);
}

TEST_F(AdsSystemTest, AfterAFailedStartARequestWaitsFifteenSecondsAndIsLost) {
    service.startError = "no network";
    AdsSystem& ads = Place();
    ads.debugLogging = true;
    device->Run(2);
    AdsSystem::OnShow_Interstitial();
    device->Run(14.9);
    EXPECT_FALSE(device->Logged(LogLevel::Warning, "timed out"));
    device->Run(0.2);
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "timed out"));

    EXPECT_THAT(AdEvents(),
                ElementsAre(HasSubstr("status=requested"),
                            HasSubstr("status=failed placement=local ready=false error=no network"),
                            kDeferred));
    EXPECT_FALSE(ads.IsRewardedAvailable());
    EXPECT_THAT(service.loadTimes, IsEmpty());
}

TEST_F(AdsSystemTest, AFailedLoadIsRetriedEverMoreSlowlyUntilItSucceeds) {
    service.loadErrors[rewardedUnit] = "no fill";
    AdsSystem& ads = Place();
    // The waits double from 2 to 64 seconds and add up to 126, so the sixth retry still fails
    // before the 150 seconds are over. The seventh comes 64 seconds later, after the error is
    // cleared, and succeeds.
    device->Run(150);
    EXPECT_FALSE(ads.IsRewardedAvailable());
    service.loadErrors.clear();
    device->Run(150);
    EXPECT_TRUE(ads.IsRewardedAvailable());

    std::vector<int> waits;
    const std::vector<double>& times = service.loadTimes[rewardedUnit];
    for (std::size_t index = 1; index < times.size(); ++index)
        waits.push_back(RoundToInt(times[index] - times[index - 1]));
    EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 64, 64));
    // The interstitial loaded at the first try, so in 300 seconds it was not requested again.
    EXPECT_EQ(service.loadTimes[Service<AdSettings>().interstitialUnitId].size(), 1u);
}

TEST_F(AdsSystemTest, WithoutALiveWrapperNothingIsLoadedOrSent) {
    AdsSystem::OnShow_Interstitial();
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "without an active AdsSystem instance"));

    service.loadErrors[rewardedUnit] = "no fill";
    AdsSystem& ads = Place();
    device->Run(2);
    ads.SetEnabled(false);
    // Throws away the events of the start, so that the check below covers just the time after
    // disabling.
    AdEvents();
    AdsSystem::OnShow_Interstitial();
    device->Run(20);
    EXPECT_THAT(AdEvents(), IsEmpty());
    // A failed load is normally tried again after 2 seconds; in 20 seconds of being disabled that
    // retry did not come.
    EXPECT_EQ(service.loadTimes[rewardedUnit].size(), 1u);
}

} // namespace
} // namespace drennholt
