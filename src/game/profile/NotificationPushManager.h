#pragma once

#include "engine/scene/Singleton.h"

#include <optional>
#include <set>
#include <string>

namespace drennholt {

/// Leaves six reminders whenever the player goes, cancels them when the player is back, and pays the reward
/// of the one that brought them, once, with a word in the menu's toast when the menu is up, or else once it
/// is.
class NotificationPushManager : public Component, public Singleton<NotificationPushManager> {
private:
    void OnCreate() override;
    void OnFocus(bool focused) override;
    void OnQuit() override;

    Routine InitializeNotificationsWhenReady();
    void ScheduleNotifications();
    Routine HandleFocusGainedAfterResume();
    void HandleReturnReward(const std::string& claimId);
    /// Waits for the wallet if there is none yet, and for the menu's toast to say so.
    Routine GiveRewardOnce(std::string claimId);
    /// Tells the reward in the menu's toast, once there is one.
    Routine ShowRewardMessage(std::string rewardId);

    bool notificationsInitialized = false;
    std::optional<double> lastScheduleRealtime;
    RoutineHandle focusRoutine;
    std::set<std::string> handledReturnRewardClaims;
};

} // namespace drennholt
