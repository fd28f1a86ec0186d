#include "game/profile/PlayerPrefsSaveScheduler.h"

#include "game/widgets/MenuNotificationSystem.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <utility>

namespace drennholt {

namespace {

constexpr float kMinSaveDelay = 0.1f;

} // namespace

void PlayerPrefsSaveScheduler::RequestSave(float delay) {
    // No frame is coming, and the store saves itself once the scene is gone.
    if (Device::Current().IsShuttingDown())
        return;
    EnsureInstance().QueueSave(std::max(kMinSaveDelay, delay));
}

void PlayerPrefsSaveScheduler::OnCreate() {
    if (!BecomeLastingInstance())
        return;
    Prefs().failingToSaveChanged.Connect(this, &PlayerPrefsSaveScheduler::OnFailingToSaveChanged);
    if (Prefs().IsFailingToSave())
        OnFailingToSaveChanged(true);
}

void PlayerPrefsSaveScheduler::OnFailingToSaveChanged(bool failing) {
    hasFailureToTell = failing;
    failureNotice.Stop();
    if (failing)
        failureNotice = StartRoutine(TellOfFailingSaves());
}

bool PlayerPrefsSaveScheduler::TakeFailureToTell() {
    PlayerPrefsSaveScheduler* scheduler = instance();
    return scheduler && std::exchange(scheduler->hasFailureToTell, false);
}

Routine PlayerPrefsSaveScheduler::TellOfFailingSaves() {
    // The splash has neither the toast nor a HUD; the menu comes soon after it.
    co_await Until([this] { return !hasFailureToTell || MenuNotificationSystem::Instance() != nullptr; });
    if (TakeFailureToTell())
        MenuNotificationSystem::Instance()->PopUpMenu(Translate("SaveFailed"));
}

PlayerPrefsSaveScheduler& PlayerPrefsSaveScheduler::EnsureInstance() {
    // Claimed here, because `OnCreate` is held back while a scene is being wired.
    if (!instance())
        World().Create("PlayerPrefsSaveScheduler").Add<PlayerPrefsSaveScheduler>().BecomeLastingInstance();
    return *instance();
}

void PlayerPrefsSaveScheduler::QueueSave(float delay) {
    lastRequestTime = Time().UnscaledNow();
    if (!pendingSave.IsRunning())
        pendingSave = StartRoutine(SaveAfterQuietPeriod(delay));
}

Routine PlayerPrefsSaveScheduler::SaveAfterQuietPeriod(float delay) {
    co_await Until([this, delay] { return Time().UnscaledNow() - lastRequestTime >= delay; });
    Prefs().Save();
}

} // namespace drennholt
