/*
 * Checks how FirebaseStarter brings up crash reporting and analytics. Calls made before it has
 * finished are kept and replayed in order; after a failed start they are dropped. What reached the
 * crash side is read by writing a report to a temporary file, what reached analytics by a
 * recorder. HasFinishedInitializing turns true after a failure as well, so success has to be asked
 * of IsReady.
 */
#include "game/profile/FirebaseStarter.h"

#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerNameValidator.h"
#include "platform/crashes/CrashReporter.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeOperatingSystem.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;

class FirebaseStarterTest : public DeviceTest {
protected:
    static FirebaseStarter& Place() { return World().Create("Starter").Add<FirebaseStarter>(); }

    void StartUp() {
        Place();
        // A failed ASSERT leaves just this helper, not the test that called it, so the test goes
        // on and its own checks fail too.
        ASSERT_TRUE(device->RunUntil(FirebaseStarter::HasFinishedInitializing, 0.1));
    }

    /// What a crash would report now.
    static std::string Report() {
        // The folder is declared before the file so that the file object is destroyed first; the
        // text is read before either of them goes.
        const TempFolder folder;
        const ReportFile file(folder.path.native(), "test");
        Service<CrashReporter>().Context().WriteTo(file, "a test", true);
        return ReadFile(file.Name()).value();
    }
};

// One breadcrumb comes before the starter exists and one after, but before it has run a frame.
// Neither is in the report until the start-up is done, and then they stand in order ahead of the
// starter's own.
TEST_F(FirebaseStarterTest, EarlyCallsWaitForTheStartUpAndKeepTheirOrder) {
    FirebaseStarter::LogBreadcrumb("first");
    FirebaseStarter::RecordException(std::runtime_error("survived"));
    Place();
    FirebaseStarter::LogBreadcrumb("second");
    EXPECT_FALSE(FirebaseStarter::HasFinishedInitializing());
    EXPECT_THAT(Report(), Not(HasSubstr("first")));

    device->RunFrames();
    EXPECT_TRUE(FirebaseStarter::IsReady());
    EXPECT_TRUE(FirebasePlayerAnalytics::IsReady());
    EXPECT_THAT(Report(),
                AllOf(HasSubstr("  first\n  second\n  Analytics event: qv_firebase_ready\n"
                                "  Crashlytics initialized.\n  Startup scene:"),
                      HasSubstr("  survived\n"), HasSubstr("platform = Linux\n"),
                      testing::ContainsRegex("system_memory_mb = [1-9]"), Not(HasSubstr("android_"))));
    // This device is not an Android one, so collecting that context ends in a warning, the report
    // has no android_ keys, and the start-up still succeeds.
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "Failed to collect Android device context"));
}

TEST_F(FirebaseStarterTest, KeysAndBreadcrumbsAreTidiedAndCutBetweenCharacters) {
    StartUp();
    // Keys are trimmed and put in lower case, and a blank key is ignored. An empty value becomes
    // "unset", but one of spaces is kept as it is.
    FirebaseStarter::SetCustomKey(" Door_Open ", true);
    FirebaseStarter::SetCustomKey("  ", "ignored");
    FirebaseStarter::SetCustomKey("empty", "");
    FirebaseStarter::SetCustomKey("spaces", "   ");
    // The literal is split because a hex escape takes in following hex digits: written in one
    // piece, the b would become part of the number.
    FirebaseStarter::SetCustomKey("broken", "a\xff"
                                            "b");
    // The emoji does not fit after 127 letters and is left out whole rather than cut in half.
    FirebaseStarter::SetCustomKey("long", std::string(127, 'x') + "😀");
    // Whole floats are written without decimals, others with up to three: 0.12349 becomes 0.123.
    FirebaseStarter::SetCustomKey("whole", 100.0f);
    FirebaseStarter::SetCustomKey("part", 0.12349f);
    // Trimmed first and then cut to 512 letters. The blank breadcrumb after it is ignored, so the
    // report still ends with this one.
    FirebaseStarter::LogBreadcrumb(" " + std::string(600, 'y'));
    FirebaseStarter::LogBreadcrumb(" \n");
    FirebaseStarter::SetUserId(" ");

    EXPECT_THAT(Report(),
                AllOf(HasSubstr("  door_open = true\n  empty = unset\n  spaces =    \n  broken = ab\n"
                                "  long = " +
                                std::string(127, 'x') + "\n  whole = 100\n  part = 0.123\n"),
                      testing::EndsWith("\n  " + std::string(512, 'y') + "\n"),
                      HasSubstr("User: anonymous\n")));
}

TEST_F(FirebaseStarterTest, FollowsThePlayerTheScenesAndTheMemoryOnAPhone) {
    // The system has to be replaced before the start-up, which is when the Android details are
    // collected.
    FakeOperatingSystem& system = FakeOperatingSystem::Install();
    system.BecomeAndroid13();
    AnalyticsRecorder analytics;
    // Loading this scene places a second starter beside the running one.
    Scenes().Add({"Menu", [](Scene&) { Place(); }});
    StartUp();
    EXPECT_THAT(Report(),
                AllOf(HasSubstr("android_sdk_int = 33\n  android_supported_abis = arm64-v8a,armeabi-v7a\n"),
                      HasSubstr("chosen_name = false\n  player_name = unset\n  current_skin = unset\n")));

    // Name and skin are merely stored here, without telling the starter; the report must show them
    // after the scene load and a few frames, the skin without its spaces.
    PlayerNameValidator::SaveValidName("Marta");
    Prefs().SetString("currentUsingSkin", " NURSE ");
    Scenes().Load("Menu");
    device->RunFrames(3);
    // Two signals in a row are counted and reported separately, as count 1 and count 2.
    system.lowMemory();
    system.lowMemory();

    EXPECT_THAT(Report(),
                AllOf(HasSubstr("chosen_name = true\n  player_name = Marta\n  current_skin = NURSE\n"),
                      HasSubstr("current_scene = Menu\n"), HasSubstr("Scene loaded: Menu\n"),
                      HasSubstr("low_memory_event_count = 2\n  low_memory_scene = Menu\n")));
    // The menu's own starter destroyed itself, so nothing is told twice.
    EXPECT_THAT(analytics.Take("qv_"), ElementsAre("qv_firebase_ready collection=enabled",
                                                   "qv_scene_loaded scene=Menu mode=Single visit_index=1",
                                                   "qv_low_memory scene=Menu count=1 duration_s=0",
                                                   "qv_low_memory scene=Menu count=2 duration_s=0"));
}

TEST_F(FirebaseStarterTest, TheInstallationIdIsMadeOnceAndNamesTheUserToBothServices) {
    // A stored id of spaces counts as missing and is replaced by 32 hex digits.
    Prefs().SetString("CrashlyticsInstallationId", "  ");
    StartUp();
    const std::string id = Prefs().GetString("CrashlyticsInstallationId");
    EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));

    Restart();
    // Created after the restart, so it records the second start-up alone, which must reuse the
    // stored id for both the crash report and analytics.
    AnalyticsRecorder analytics;
    StartUp();
    EXPECT_THAT(Report(), HasSubstr("User: " + id));
    EXPECT_THAT(analytics.Take(), Contains("user_id := " + id));
}

TEST_F(FirebaseStarterTest, OnlyADevelopmentBuildCanSwitchCollectionOff) {
    // The setting is switched off in both rounds. An ordinary build ignores that and collects; a
    // development build obeys, yet still reports itself ready.
    for (const bool development : {false, true}) {
        Restart();
        FakeOperatingSystem::Install().info.isDevelopmentBuild = development;
        AnalyticsRecorder analytics;
        Place().enableCollectionInDevelopmentBuilds = false;
        FirebasePlayerAnalytics::TrackEvent("early");
        device->RunFrames();
        FirebasePlayerAnalytics::TrackEvent("late");

        EXPECT_TRUE(FirebaseStarter::IsReady());
        EXPECT_EQ(FirebaseStarter::IsCollectionEnabled(), !development);
        EXPECT_EQ(Service<CrashReporter>().Context().collectionEnabled, !development);
        // Covers the event queued before the start-up and the one sent after it: with collection
        // off, neither may come out.
        EXPECT_EQ(analytics.Take().empty(), development);
    }
}

TEST_F(FirebaseStarterTest, AFailedStartUpDropsEverythingUntilANewStarterSucceeds) {
    // A plain file where the crash folder belongs makes the start-up fail with FolderUnusable.
    WriteFileAtomically(profile / "crashes", "a file in the folder's place");
    AnalyticsRecorder analytics;
    FirebaseStarter::LogBreadcrumb("dropped");
    FirebasePlayerAnalytics::TrackEvent("dropped");
    StartUp();
    EXPECT_FALSE(FirebaseStarter::IsReady());
    EXPECT_TRUE(device->TakeError("FirebaseStarter: Firebase dependencies unavailable: FolderUnusable"));
    EXPECT_THAT(FirebaseStarter::LastInitializationError(), HasSubstr("FolderUnusable"));

    // Asking again does not make analytics ready after a failure, and calls made now are thrown
    // away, not queued.
    FirebasePlayerAnalytics::PollFirebaseReady();
    FirebaseStarter::SetCustomKey("dropped", 1);
    FirebasePlayerAnalytics::TrackEvent("dropped");
    EXPECT_THAT(analytics.Take(), IsEmpty());

    // Both steps are needed for a new try: the file must be out of the way, and the old starter
    // must go because a second one destroys itself beside it.
    remove(profile / "crashes");
    FirebaseStarter::instance()->Object().Destroy();
    StartUp();
    EXPECT_TRUE(FirebaseStarter::IsReady());
    EXPECT_EQ(FirebaseStarter::LastInitializationError(), "");
    // Nothing from before or during the failed state may turn up once the new starter succeeds, in
    // the report or in analytics.
    EXPECT_THAT(Report(), Not(HasSubstr("dropped")));
    EXPECT_THAT(analytics.Take("dropped"), IsEmpty());
}

} // namespace
} // namespace drennholt
