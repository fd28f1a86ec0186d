/*
 * Holds the splash, waits a limited time for services to start, and picks the next scene by
 * whether a valid name is saved. The cloud is waited for only when no name is found at first, and
 * the name is then looked up again.
 */
#include "game/menu/LoadMenu.h"

#include "engine/scene/Device.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

/// Waits a frame at a time until `done`, or until `limit` real seconds have gone by.
Routine WaitAtMost(float limit, bool (*done)()) {
    float elapsed = 0;
    // Asked before the first wait, so something already done costs no frame.
    while (!done() && elapsed < limit) {
        elapsed += Time().UnscaledDelta();
        co_await NextFrame();
    }
}

bool CloudHasStarted() {
    const CloudSavingManagerEK* cloud = CloudSavingManagerEK::instance();
    // With no cloud object there is nothing to wait for, so it counts as started.
    return !cloud || cloud->HasCompletedInitialSync();
}

} // namespace

Routine LoadMenu::SceneLoad() {
    // With the default limits the waits come to about 8 seconds for a named player and 12 at
    // worst.
    co_await Seconds(kHoldSeconds);
    co_await WaitForFirebaseStartup();

    std::string name;
    std::string next;
    if (PlayerNameValidator::TryGetSavedName(name)) {
        if (Prefs().GetInt(kChosenNamePrefKey) != 1)
            PlayerNameValidator::SaveValidName(name);
        next = menuScene;
    } else {
        // The cloud may know the name of a player who has reinstalled.
        co_await WaitForCloudSaveStartup();
        if (PlayerNameValidator::TryGetSavedName(name)) {
            PlayerNameValidator::SaveValidName(name);
            next = menuScene;
        } else {
            next = nameCreatorScene;
        }
    }
    // Qualified because inside the class the plain name means this method.
    const drennholt::SceneLoad load = Scenes().Load(next);
    co_await load;
}

Routine LoadMenu::WaitForFirebaseStartup() const {
    return WaitAtMost(maxExtraFirebaseWaitSeconds, &FirebaseStarter::HasFinishedInitializing);
}

Routine LoadMenu::WaitForCloudSaveStartup() const {
    return WaitAtMost(maxExtraCloudWaitSeconds, &CloudHasStarted);
}

} // namespace drennholt
