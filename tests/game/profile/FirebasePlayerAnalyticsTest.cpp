/*
 * Tests first the text helpers for names, hashes and buckets, then the way an event takes to the
 * recorder. Before Firebase is ready, calls wait in a queue of limited length. Becoming ready
 * sends the player's properties, then the queued calls, then a ready event. On sending, an event
 * gets context after its own parameters: session id, scene, seconds and a running index.
 */
#include "game/profile/FirebasePlayerAnalytics.h"

#include "game/profile/FirebaseStarter.h"
#include "platform/crashes/CrashReporter.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/TestDevice.h"

#include <cmath>

namespace drennholt {
namespace {

using Analytics = FirebasePlayerAnalytics;
using testing::ElementsAre;
using testing::EndsWith;
using testing::MatchesRegex;
using testing::StartsWith;

TEST(AnalyticsTextTest, NamesAreSanitised) {
    // Letters become lower case, and a space or sign becomes an underscore, which is dropped at
    // the end. A name starting with a digit or a sign gets "qv_" in front, and a blank one becomes
    // "qv_value". In the last case the cut at 16 leaves a trailing underscore, which goes too, so
    // 15 letters remain.
    const std::pair<const char*, const char*> cases[] = {
        {"Session Start", "session_start"},
        {"Level-Up Done!", "level_up_done"},
        {"9lives", "qv_9lives"},
        {"-xyz-", "qv__xyz"},
        {"Über", "qv_ber"},
        {" padded ", "padded"},
        {" \t", "qv_value"},
        {"!", "qv"},
        {"abcdefghijklmno pq", "abcdefghijklmno"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(SanitizeAnalyticsName(name, 16), expected);
}

TEST(AnalyticsTextTest, TheHashRunsOverUtf16Units) {
    EXPECT_EQ(HashForAnalytics(""), "none");
    EXPECT_EQ(HashForAnalytics("foobar"), "bf9cf968");
    // Tells UTF-16 units from bytes: the first character is one unit but two bytes, the emoji two
    // units but four bytes. The ASCII text above could not show the difference.
    EXPECT_EQ(HashForAnalytics("ş😀"), "6e16100b");
}

TEST(AnalyticsTextTest, EachBucketBeginsAtItsBound) {
    // Lower bounds are inclusive: 9 is low and 10 is mid. Zero and negative values share the
    // bucket "zero".
    const std::pair<int, const char*> cases[] = {{-5, "zero"},      {0, "zero"},       {1, "low"},
                                                 {9, "low"},        {10, "mid"},       {20, "high"},
                                                 {30, "very_high"}, {39, "very_high"}, {40, "whale"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Bucket(value, 10, 20, 30, 40), expected);
}

class AnalyticsPipelineTest : public DeviceTest {
protected:
    void BecomeReady() {
        // Goes through a real starter and one round of frames. The ready event dropped here has
        // taken index 1, so a test's first event gets index 2.
        World().Create("Starter").Add<FirebaseStarter>();
        device->RunFrames();
        analytics.Take();
    }

    // Keeps the context parameters in the recorded lines, which is why the patterns here mention
    // session_id and event_index.
    AnalyticsRecorder analytics{AnalyticsRecorder::Context::Show};
};

TEST_F(AnalyticsPipelineTest, TheNewest256EarlyCallsFollowThePlayersPropertiesWithTheContextOfTheFlush) {
    Prefs().SetInt("gold", 100);
    Prefs().SetInt("silver", 999);
    Prefs().SetInt("Tutorial", 1);
    Prefs().SetInt("TimesPlayed", 4);
    // The career properties are asked for during the flush through this hook; the empty rank is
    // sent as "none".
    Service<AnalyticsHooks>().careerPropertiesWanted.Connect(
        this, [] { Analytics::SetCareerUserProperties(3, ""); });
    // Together with the two calls from the scene load, its last_scene property and its event, this
    // makes 300 calls. The queue keeps the newest 256, so 0 to 43 are lost and n=44 is the first
    // to be sent.
    for (int index = 0; index < 298; ++index)
        Analytics::TrackEvent("early", {{"n", index}});
    Analytics::TrackSceneLoaded("Menu", "Single");
    device->Run(3);
    EXPECT_THAT(analytics.Take(), testing::IsEmpty());

    Analytics::MarkFirebaseReady(true);
    const std::vector<std::string> lines = analytics.Take();
    // Ten properties, 256 queued calls and the ready event. A user property takes no index, so
    // after 254 early events the scene event has index 255.
    ASSERT_EQ(lines.size(), 10u + 256 + 1);
    EXPECT_THAT(
        std::span(lines).first(11),
        ElementsAre("current_skin := MAIN", "tutorial_done := true", "chosen_name := false",
                    "times_played := 4", "quality := Low", "platform := Linux", "company_level := 3",
                    "company_rank := none", "gold_bucket := mid", "silver_bucket := low",
                    MatchesRegex("early n=44 session_id=[0-9a-f]{16} scene=Menu session_s=3 event_index=1")));
    // The early events were queued before the scene loaded, yet the first of them already says
    // scene=Menu and session_s=3: context is added at the flush.
    EXPECT_THAT(
        std::span(lines).last(3),
        ElementsAre(
            "last_scene := Menu",
            MatchesRegex("qv_scene_loaded scene=Menu mode=Single visit_index=1 session_id=[0-9a-f]{16} "
                         "session_s=3 event_index=255"),
            StartsWith("qv_firebase_ready collection=enabled")));
}

TEST_F(AnalyticsPipelineTest, AnEventHoldsAtMost25ParametersAndItsOwnComeFirst) {
    BecomeReady();
    // An event has four context parameters. With 21 of its own all fit into 25; with 22 the
    // event_index falls away; with 30 its own are cut after p24 and no context is left.
    const std::pair<int, const char*> cases[] = {{21, "event_index=2"}, {22, "session_s=0"}, {30, "p24=24"}};
    for (const auto& [count, last] : cases) {
        AnalyticsParams parameters;
        for (int index = 0; index < count; ++index)
            parameters.push_back(Analytics::P(fmt::format("p{}", index), index));
        Analytics::TrackEvent("many", parameters);
        EXPECT_THAT(analytics.Take(), ElementsAre(EndsWith(last)));
    }
}

TEST_F(AnalyticsPipelineTest, NamesAndTextsAreMadeToFitWithoutCuttingACharacter) {
    BecomeReady();
    const std::string x99(99, 'x');
    // "Key" and "KEY" become the same name and the first value wins. The invalid byte and outer
    // spaces vanish, a blank text becomes "unset", and the emoji after 99 letters is dropped
    // whole.
    Analytics::TrackEvent(
        std::string(50, 'E'),
        {{"Key", " a\xff "}, {"KEY", 2}, {"blank", " "}, {"long", x99 + "😀"}, {"real", 0.25f}});
    // The letter and its combining accent count as one character: since the accent does not fit,
    // the e goes as well.
    Analytics::SetUserProperty(std::string(30, 'p'), std::string(35, 'v') + "e\u0301");

    EXPECT_THAT(analytics.Take(), ElementsAre(StartsWith(std::string(40, 'e') +
                                                         " key=a blank=unset long=" + x99 + " real=0.25 "),
                                              std::string(24, 'p') + " := " + std::string(35, 'v')));
}

TEST_F(AnalyticsPipelineTest, ARejectedEventIsRecordedAsAnExceptionAndNotCounted) {
    BecomeReady();
    // NaN makes the event be rejected. The next event has index 2, right after the ready event, so
    // the rejected one used up no number.
    Analytics::TrackEvent("broken", {{"ratio", NAN}});
    // With the clock an hour back the session would have lasted less than nothing; session_s must
    // stay at 0.
    Time().SetUtcNow(Time().UtcNow() - kTicksPerHour);
    Analytics::TrackEvent("sound");

    EXPECT_THAT(analytics.Take(), ElementsAre(MatchesRegex("sound .* session_s=0 event_index=2")));
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "failed to log event broken."));
    EXPECT_TRUE(Service<CrashReporter>().Context().HasExceptions());
}

TEST_F(AnalyticsPipelineTest, TheObserversObjectIsOfferedOnceAndMayReportFromThere) {
    std::vector<Ref<SceneObject>> offered;
    // The handler reports an event while the object is being announced. That must neither announce
    // it again nor lose the event, which comes out ahead of qv_first.
    Service<AnalyticsHooks>().runtimeCreated.Connect(this, [&](SceneObject& object) {
        offered.emplace_back(object);
        Analytics::TrackSessionStarted();
    });
    Scenes().Load(Scenes().Add({"Menu", [](Scene&) {}}));
    Analytics::TrackEvent("qv_first");
    device->RunFrames(2);
    Analytics::MarkFirebaseReady(true);

    ASSERT_EQ(offered.size(), 1u);
    // The object is still alive after the scene load and two rounds of frames.
    EXPECT_TRUE(offered[0]);
    EXPECT_THAT(analytics.Take("qv_"), ElementsAre(StartsWith("qv_session_start app_version="),
                                                   StartsWith("qv_first"), StartsWith("qv_firebase_ready")));
}

} // namespace
} // namespace drennholt
