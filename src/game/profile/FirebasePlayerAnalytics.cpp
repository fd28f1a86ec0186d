/*
 * Sends events and user properties to the analytics service, or holds them until start-up has
 * settled. The tracking calls clean their names, then hand a closure to Pipeline::Submit, which
 * runs, queues or drops it. MarkFirebaseReady opens the pipeline and replays the queue, while
 * PollFirebaseReady catches up with a start whose end has not reached the pipeline yet. Events
 * also draw on the shared AnalyticsSession, which the first tracked event begins.
 */
#include "game/profile/FirebasePlayerAnalytics.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Text.h"
#include "engine/render/Display.h"
#include "game/profile/AnalyticsSession.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/RandomId.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/preferences/Preferences.h"
#include "platform/system/OperatingSystem.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

namespace drennholt {

namespace {

constexpr std::size_t kMaxQueuedCalls = 256;
constexpr std::size_t kMaxEventParameters = 25;
constexpr std::size_t kMaxEventNameLength = 40;
constexpr std::size_t kMaxParameterNameLength = 40;
constexpr std::size_t kMaxStringParameterLength = 100;
constexpr std::size_t kMaxUserPropertyNameLength = 24;
constexpr std::size_t kMaxUserPropertyValueLength = 36;
constexpr std::size_t kSessionIdLength = 16;

struct Pipeline {
    /// Performs the call now, later or never, as the start-up has decided.
    void Submit(std::function<void()> call) {
        if (!collectionEnabled)
            return;
        if (firebaseReady) {
            call();
            return;
        }
        // At 256 waiting calls the oldest makes room, so the 257th pushes out the first.
        if (pendingCalls.size() == kMaxQueuedCalls)
            pendingCalls.pop_front();
        pendingCalls.push_back(std::move(call));
    }

    void FlushPendingCalls() {
        // The queue is swapped out before the loop, so a call that submits another cannot disturb
        // the iteration. Each goes through Submit again: with collection off it is dropped, and
        // firebaseReady must already be true or it would be queued anew.
        for (auto& call : std::exchange(pendingCalls, {}))
            Submit(std::move(call));
    }

    std::deque<std::function<void()>> pendingCalls;
    bool firebaseReady = false;
    // Starts out true so that calls made before the start-up is decided are queued rather than
    // dropped.
    bool collectionEnabled = true;
    bool runtimeCreated = false;
};

void EnsureRuntime() {
    // The flag is raised before the object is made, so a receiver of runtimeCreated that tracks an
    // event does not create a second one.
    if (Device::Current().IsShuttingDown() || std::exchange(Service<Pipeline>().runtimeCreated, true))
        return;
    SceneObject& runtime = World().Create("Firebase Player Analytics");
    runtime.KeepAcrossLoads();
    Service<AnalyticsHooks>().runtimeCreated(runtime);
}

std::string FitText(std::string_view text, std::size_t maxLength) {
    return LimitToUtf16Units(SafeValue(text, "unset"), maxLength);
}

void TryAddParameter(AnalyticsParams& list, AnalyticsParam parameter) {
    // Sanitising comes before the duplicate test, so "Item Id" and "item_id" count as one key, and
    // the first to arrive keeps it.
    parameter.key = SanitizeAnalyticsName(parameter.key, kMaxParameterNameLength);
    if (list.size() == kMaxEventParameters ||
        std::ranges::count(list, parameter.key, &AnalyticsParam::key) > 0)
        return;
    if (auto* text = std::get_if<std::string>(&parameter.value))
        *text = FitText(*text, kMaxStringParameterLength);
    list.push_back(std::move(parameter));
}

AnalyticsParams BuildFirebaseParameters(const AnalyticsParams& own, const AnalyticsSession& session) {
    AnalyticsParams list;
    for (const AnalyticsParam& parameter : own)
        TryAddParameter(list, parameter);
    // The event's own parameters went in first and win the space: with 23 of them, session_id and
    // scene still fit, but session_s and event_index do not. The session is read when the call
    // runs, so a queued event carries the time of its replay.
    TryAddParameter(list, {"session_id", session.sessionId});
    TryAddParameter(list, {"scene", session.currentScene});
    TryAddParameter(list, {"session_s", RoundToInt(FirebasePlayerAnalytics::SessionSeconds())});
    TryAddParameter(list, {"event_index", session.eventsLoggedThisSession + 1});
    return list;
}

void LogEventNow(const AnalyticsEvent& event) {
    AnalyticsSession& session = Service<AnalyticsSession>();
    try {
        Service<AnalyticsService>().LogEvent(
            {event.name, BuildFirebaseParameters(event.parameters, session)});
        FirebaseStarter::LogBreadcrumb("Analytics event: " + event.name);
        // Counted after the sending has succeeded, so an event whose sending throws leaves its
        // index to the next one.
        ++session.eventsLoggedThisSession;
    } catch (const std::exception& error) {
        FirebaseStarter::RecordException(error);
        LogWarning("FirebasePlayerAnalytics: failed to log event {}.\n{}", event.name, error.what());
    }
}

void SetUserPropertyNow(const std::string& name, const std::string& value) {
    try {
        Service<AnalyticsService>().SetUserProperty(name, value);
    } catch (const std::exception& error) {
        FirebaseStarter::RecordException(error);
        LogWarning("FirebasePlayerAnalytics: failed to set user property {}.\n{}", name, error.what());
    }
}

std::string_view FlagText(std::string_view prefKey) {
    return Prefs().GetInt(prefKey) == 1 ? "true" : "false";
}

} // namespace

void FirebasePlayerAnalytics::TrackEvent(Text name, AnalyticsParams parameters) {
    EnsureSession();
    EnsureRuntime();
    // The name is a view that may be gone when a queued call runs; the sanitised string is a copy
    // that the closure owns.
    AnalyticsEvent event{SanitizeAnalyticsName(name, kMaxEventNameLength), std::move(parameters)};
    Service<Pipeline>().Submit([event = std::move(event)] { LogEventNow(event); });
}

void FirebasePlayerAnalytics::SetUserProperty(Text name, Text value) {
    EnsureRuntime();
    Service<Pipeline>().Submit(std::bind_front(SetUserPropertyNow,
                                               SanitizeAnalyticsName(name, kMaxUserPropertyNameLength),
                                               FitText(value, kMaxUserPropertyValueLength)));
}

void FirebasePlayerAnalytics::RefreshUserPropertiesFromPrefs() {
    SetUserProperty("current_skin", Prefs().GetString(kCurrentSkinPrefKey, kDefaultSkin));
    SetUserProperty("tutorial_done", FlagText(kTutorialPrefKey));
    SetUserProperty("chosen_name", FlagText(kChosenNamePrefKey));
    SetUserProperty("times_played", std::to_string(Prefs().GetInt(kTimesPlayedPrefKey)));
    SetUserProperty("quality", GetQualityName());
    SetUserProperty("platform", Service<OperatingSystem>().Info().platform);
    Service<AnalyticsHooks>().careerPropertiesWanted();
    // Without a wallet, the stored balances serve instead.
    if (const CurrencyManager* wallet = CurrencyManager::instance())
        RefreshCurrencyUserProperties(wallet->GetGoldCurrency(), wallet->GetSilverCurrency());
    else
        RefreshCurrencyUserProperties(Prefs().GetInt(kGold), Prefs().GetInt(kSilver));
}

void FirebasePlayerAnalytics::RefreshCurrencyUserProperties(int gold, int silver) {
    // The same amount can fall differently: 1000 gold is "high", 1000 silver is "mid".
    SetUserProperty("gold_bucket", Bucket(gold, 100, 1'000, 5'000, 10'000));
    SetUserProperty("silver_bucket", Bucket(silver, 1'000, 10'000, 50'000, 100'000));
}

void FirebasePlayerAnalytics::SetCareerUserProperties(int companyLevel, Text rankId) {
    SetUserProperty("company_level", std::to_string(companyLevel));
    SetUserProperty("company_rank", SafeValue(rankId, "none"));
}

bool FirebasePlayerAnalytics::IsReady() {
    const Pipeline& pipeline = Service<Pipeline>();
    return pipeline.firebaseReady && pipeline.collectionEnabled;
}

void FirebasePlayerAnalytics::MarkFirebaseReady(bool collectionEnabled) {
    Pipeline& pipeline = Service<Pipeline>();
    // Both flags must be set before anything below submits a call. The refresh runs ahead of the
    // flush, so user properties go out before the waiting events.
    pipeline.collectionEnabled = collectionEnabled;
    pipeline.firebaseReady = true;
    EnsureRuntime();
    Service<AnalyticsService>().collectionEnabled = collectionEnabled;
    RefreshUserPropertiesFromPrefs();
    pipeline.FlushPendingCalls();
    TrackEvent("qv_firebase_ready", {{"collection", collectionEnabled ? "enabled" : "disabled"}});
}

void FirebasePlayerAnalytics::PollFirebaseReady() {
    Pipeline& pipeline = Service<Pipeline>();
    if (pipeline.firebaseReady)
        return;
    if (FirebaseStarter::IsReady()) {
        MarkFirebaseReady(FirebaseStarter::IsCollectionEnabled());
    } else if (FirebaseStarter::HasFinishedInitializing()) {
        // A failed start discards what waits and blocks later calls. firebaseReady stays false, so
        // a later attempt that succeeds still opens the pipeline.
        pipeline.collectionEnabled = false;
        pipeline.pendingCalls.clear();
    }
}

float FirebasePlayerAnalytics::SessionSeconds() {
    const AnalyticsSession& session = Service<AnalyticsSession>();
    if (session.sessionId.empty())
        return 0;
    // A clock set back during the session would give a negative time, which counts as 0.
    const UtcTicks elapsed = std::max<UtcTicks>(Time().UtcNow() - session.sessionStartedUtc, 0);
    return static_cast<float>(static_cast<double>(elapsed) / kTicksPerSecond);
}

std::string FirebasePlayerAnalytics::GetQualityName() {
    return SafeValue(EnumName(Service<Display>().quality), "unknown");
}

AnalyticsSession& FirebasePlayerAnalytics::EnsureSession() {
    AnalyticsSession& session = Service<AnalyticsSession>();
    // An empty id marks a session not yet begun, and SessionSeconds relies on that too.
    if (session.sessionId.empty()) {
        session.sessionId = RandomId().substr(0, kSessionIdLength);
        session.sessionStartedUtc = Time().UtcNow();
        session.currentScene = SafeValue(Scenes().ActiveName(), "unknown");
    }
    return session;
}

} // namespace drennholt
