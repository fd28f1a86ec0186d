/*
 * Once enabled, the component waits a little, starts the ad service, and on success creates and
 * loads one ad for each format. Each Slot then looks after itself: a failed load schedules a retry
 * with a growing delay, and a successful one resets it. Interstitial requests take a separate
 * path, which ends in an analytics event and never in an ad, after a wait if the service is not up
 * yet. OnDisable stops the routines kept in handles, disconnects from the service and drops both
 * ads.
 */
#include "game/profile/AdsSystem.h"

#include "engine/core/Text.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/ads/AdService.h"
#include "platform/preferences/Preferences.h"
#include "platform/system/OperatingSystem.h"

#include <algorithm>
#include <cmath>

namespace drennholt {

namespace {

constexpr std::string_view kUserIdPrefKey = "UserID";
// The lower bound keeps every id at eight digits.
constexpr int kMinUserId = 10'000'000;
constexpr int kUserIdLimit = 99'999'999;

constexpr double kStartDelay = 1;
constexpr double kPauseBetweenFirstLoads = 0.25;
constexpr double kMaxRetryDelay = 64;
constexpr double kInterstitialTimeLimit = 15;

constexpr std::string_view kServicePlacement = "local";
constexpr std::string_view kDefaultPlacement = "default";
constexpr std::string_view kWaitReason = "The ad service's interstitial is still starting.";

template <class Value>
void SetFirebaseKey(std::string_view key, const Value& value) {
    // Without a FirebaseStarter the key is dropped, so ads can start before or without it.
    if (FirebaseStarter::HasInstance())
        FirebaseStarter::SetCustomKey(key, value);
}

void TrackStart(std::string_view status, std::string_view error = {}) {
    FirebasePlayerAnalytics::TrackAdEvent("sdk", "initialize", status, kServicePlacement, error, false);
}

void TrackAd(std::string_view format, std::string_view action, std::string_view status,
             std::string_view error = {}, bool ready = false) {
    FirebasePlayerAnalytics::TrackAdEvent(format, action, status, kDefaultPlacement, error, ready);
}

} // namespace

void AdsSystem::OnCreate() {
    // A duplicate component must not write an id, and an id already stored is kept, so the device
    // has the same one on each launch.
    if (BecomeLastingInstance() && !Prefs().Has(kUserIdPrefKey)) {
        Prefs().SetInt(kUserIdPrefKey, Rng().Range(kMinUserId, kUserIdLimit));
        PlayerPrefsSaveScheduler::RequestSave();
    }
}

void AdsSystem::OnDisable() {
    // Set first, so that a load failure reported during the teardown cannot schedule a new retry.
    shuttingDown = true;
    firstLoad.Stop();
    deferredInterstitial.Stop();
    // An answer that comes after this would otherwise create ads for a disabled component.
    Service<AdService>().started.Disconnect(this);
    Service<AdService>().startFailed.Disconnect(this);
    for (Slot* slot : {&rewardedVideoAd, &interstitialAd}) {
        slot->reload.Stop();
        slot->ad.reset();
    }
}

// Starting the service

Routine AdsSystem::InitializeAdMediationCoroutine() {
    SetFirebaseKey("ads_init_requested", true);
    NoteStep("AdsSystem.Start");
    TrackStart("requested");

    co_await NextFrame();
    co_await RealSeconds(kStartDelay);

    AdService& service = Service<AdService>();
    const AdSettings& settings = Service<AdSettings>();
    if (debugLogging || Service<OperatingSystem>().Info().isDevelopmentBuild)
        service.ValidateIntegration(settings);
    // Connected before Start, so that even an immediate answer is heard.
    service.started.Connect(this, &AdsSystem::SdkInitializationCompletedEvent);
    service.startFailed.Connect(this, &AdsSystem::SdkInitializationFailedEvent);
    service.pausesGame = false;
    NoteStep("Ad service start requested.");
    service.Start(settings.appKey, std::to_string(Prefs().GetInt(kUserIdPrefKey)));
}

void AdsSystem::SdkInitializationCompletedEvent() {
    SetFirebaseKey("ads_init_succeeded", true);
    NoteStep("Ad service start succeeded.");
    TrackStart("success");
    isAdsEnabled = true;
    EnableAds();
}

void AdsSystem::SdkInitializationFailedEvent(const std::string& error) {
    // Crash reports get "unknown" in place of a blank error, while analytics below gets the text
    // as it came.
    const std::string errorText = IsBlank(error) ? "unknown" : error;
    SetFirebaseKey("ads_init_succeeded", false);
    SetFirebaseKey("ads_init_error", errorText);
    NoteStep("Ad service start failed: " + errorText);
    TrackStart("failed", error);
}

// Keeping the ads loaded

void AdsSystem::EnableAds() {
    CreateAd(rewardedVideoAd, Service<AdSettings>().rewardedUnitId);
    CreateAd(interstitialAd, Service<AdSettings>().interstitialUnitId);
    // A second success event while the first loads are still pending does not start them twice.
    if (!firstLoad.IsRunning())
        firstLoad = StartRoutine(LoadAllAds());
}

void AdsSystem::CreateAd(Slot& slot, const std::string& unitId) {
    // Emplacing destroys any earlier ad in the slot. The handlers below may hold the slot's
    // address because both slots are members and live as long as this object.
    Ad& ad = slot.ad.emplace(unitId);
    ad.loaded.Connect(this, [this, &slot] { OnAdLoaded(slot); });
    ad.loadFailed.Connect(this, [this, &slot](const std::string& error) { OnAdLoadFailed(slot, error); });
}

void AdsSystem::Slot::Load() {
    if (ad)
        ad->Load();
}

Routine AdsSystem::LoadAllAds() {
    co_await NextFrame();
    // The two first loads are spaced by 0.25 s, so they do not fall in the same frame.
    interstitialAd.Load();
    co_await RealSeconds(kPauseBetweenFirstLoads);
    rewardedVideoAd.Load();
}

void AdsSystem::OnAdLoaded(Slot& slot) {
    LogDiagnostic(fmt::format("The {} ad is loaded.", slot.format));
    TrackAd(slot.format, "loaded", "success", "", true);
    // The next failure starts again from the shortest delay, and a retry still waiting is called
    // off, since there is an ad now.
    slot.retryAttempt = 0;
    slot.reload.Stop();
}

void AdsSystem::OnAdLoadFailed(Slot& slot, const std::string& error) {
    LogDiagnostic(fmt::format("The {} ad failed to load: {}", slot.format, error));
    TrackAd(slot.format, "load_failed", "failed", error);
    // Checked after the report, so a failure during shutdown is still counted but not retried.
    if (shuttingDown)
        return;
    // The attempt is counted first, so the delays run 2, 4, 8, 16, 32 and 64 s, and stay at 64
    // from then on.
    const double delay = std::min(std::exp2(++slot.retryAttempt), kMaxRetryDelay);
    // Keeps at most one retry waiting for each slot.
    slot.reload.Stop();
    slot.reload = StartRoutine(RetryAfterDelay(&slot, delay));
}

Routine AdsSystem::RetryAfterDelay(Slot* slot, double delay) {
    co_await RealSeconds(delay);
    slot->Load();
}

// Requests

void AdsSystem::OnShow_Interstitial() {
    if (AdsSystem* ads = instance())
        ads->RequestInterstitial();
    else
        LogWarning("AdsSystem.OnShow_Interstitial called without an active AdsSystem instance.");
}

// Called by the static entry point, and once more by the waiting routine when the service is up.
// That second call takes the first branch and so cannot defer again.
void AdsSystem::RequestInterstitial() {
    if (shuttingDown)
        return;
    // True once the service has started and the ad object exists; whether the ad has loaded is not
    // asked.
    if (CanShowInterstitialNow()) {
        TrackAd(interstitialAd.format, "suppressed", kAdFreeStatus);
        return;
    }
    LogDiagnostic(kWaitReason);
    TrackAd(interstitialAd.format, "deferred", "waiting", kWaitReason);
    // Requests made during a wait share it: three of them give three "deferred" events but a
    // single "suppressed" one at the end.
    if (!deferredInterstitial.IsRunning())
        deferredInterstitial = StartRoutine(WaitForInterstitialDependencies(kInterstitialTimeLimit));
}

Routine AdsSystem::WaitForInterstitialDependencies(double timeLimit) {
    const double deadline = Time().UnscaledNow() + timeLimit;
    // The check comes before the first wait, and unscaled time keeps the limit at 15 s even when
    // the game is paused.
    while (Time().UnscaledNow() < deadline) {
        if (CanShowInterstitialNow()) {
            RequestInterstitial();
            co_return;
        }
        co_await NextFrame();
    }
    // A timeout sends no analytics event, so such a request is left with its "deferred" event
    // alone.
    if (debugLogging)
        LogWarning("AdsSystem: The wait for the interstitial timed out.");
}

void AdsSystem::NoteStep(std::string_view step) const {
    LogDiagnostic(step);
    if (FirebaseStarter::HasInstance())
        FirebaseStarter::LogBreadcrumb(step);
}

void AdsSystem::LogDiagnostic(std::string_view line) const {
    if (debugLogging)
        LogInfo("AdsSystem: {}", line);
}

} // namespace drennholt
