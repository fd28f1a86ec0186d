/*
 * Ties local reminders to the focus: losing it sends a fresh batch, and gaining it starts a
 * delayed routine that cancels them and reads the data of the reminder that opened the game. That
 * data is the claim id, which passes through HandleReturnReward to GiveRewardOnce, where the
 * wallet is paid, the claim is saved and a message is shown. Focus changes do nothing until the
 * start-up routine has initialized the notification service. A set in memory and a key in the
 * preferences together keep one claim from being paid twice.
 */
#include "game/profile/NotificationPushManager.h"

#include "engine/core/Text.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/RandomId.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/localisation/Localisation.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace drennholt {

namespace {

// The texts are views, so an entry must point at characters that outlive the table, as literals
// do.
struct Reminder {
    int dueAfterHours;
    std::string_view textTerm;
    /// Also the term of the toast's text.
    std::string_view rewardId;
    int silver;
    int gold;
};

// The reward ids travel inside reminders already scheduled. After an id is renamed, FindReminder
// no longer knows those reminders and they pay nothing.
constexpr std::array<Reminder, 6> kReminders{{
    {12, "notification1", "12_hour_reward", 100, 0},
    {24, "notification2", "24_hour_reward", 200, 0},
    {48, "notification3", "48_hour_reward", 300, 0},
    {72, "notification4", "72_hour_reward", 500, 0},
    {168, "notification5", "168_hour_reward", 700, 60},
    {720, "notification6", "720_hour_reward", 1000, 120},
}};

constexpr const char* kTitle = "Drennholt Company";
/// A reminder's data is its reward id, this, and the id of the six that were scheduled together. The whole is
/// the id under which the reward is claimed.
constexpr std::string_view kNotificationDataSeparator = "|";
constexpr const char* kClaimedReturnRewardKeyPrefix = "ClaimedReturnReward_";

constexpr double kInitializeDelay = 0.5;
constexpr double kResumeDelay = 1;
constexpr double kMinScheduleIntervalSeconds = 30;

// "24_hour_reward|x" finds the second entry. Without a separator the whole text is compared, and
// unknown text gives null.
const Reminder* FindReminder(std::string_view claimId) {
    const std::string_view rewardId = claimId.substr(0, claimId.find(kNotificationDataSeparator));
    const auto found = std::ranges::find(kReminders, rewardId, &Reminder::rewardId);
    return found == kReminders.end() ? nullptr : &*found;
}

// "24_hour_reward|x" becomes "ClaimedReturnReward_24_hour_reward_x".
std::string ClaimKey(std::string_view claimId) {
    return kClaimedReturnRewardKeyPrefix + ReplaceAll(claimId, kNotificationDataSeparator, "_");
}

bool IsClaimed(std::string_view claimId) {
    return Prefs().GetInt(ClaimKey(claimId)) == 1;
}

void GiveReward(const Reminder& reminder, CurrencyManager& wallet) {
    wallet.RewardCurrency(kSilver, reminder.silver, "gameplay");
    if (reminder.gold > 0)
        wallet.RewardCurrency(kGold, reminder.gold, "gameplay");
}

void MarkReturnRewardClaimed(std::string_view claimId) {
    Prefs().SetInt(ClaimKey(claimId), 1);
    PlayerPrefsSaveScheduler::RequestSave();
}

} // namespace

void NotificationPushManager::OnCreate() {
    if (BecomeLastingInstance())
        StartRoutine(InitializeNotificationsWhenReady());
}

Routine NotificationPushManager::InitializeNotificationsWhenReady() {
    co_await NextFrame();
    co_await RealSeconds(kInitializeDelay);
    Service<LocalNotifications>().Initialize();
    // Must precede the call of OnFocus below, which would otherwise return at once.
    notificationsInitialized = true;

    // A game that starts from a reminder has had the focus all along, and no change will tell us so.
    if (Device::Current().IsFocused())
        OnFocus(true);
}

void NotificationPushManager::OnFocus(bool focused) {
    if (!notificationsInitialized)
        return;
    // A resume routine that is still waiting must not cancel the batch that a renewed loss of
    // focus is about to send.
    focusRoutine.Stop();
    if (focused)
        focusRoutine = StartRoutine(HandleFocusGainedAfterResume());
    else
        ScheduleNotifications();
}

void NotificationPushManager::OnQuit() {
    // A phone takes the focus away before it closes an app; a desktop does not.
    if (Device::Current().IsFocused())
        OnFocus(false);
}

void NotificationPushManager::ScheduleNotifications() {
    const double now = Time().UnscaledNow();
    // After a batch at 100 s, a call at 125 s returns and one at 130 s goes on. The first call
    // passes because no time is stored yet.
    if (lastScheduleRealtime && now - *lastScheduleRealtime < kMinScheduleIntervalSeconds)
        return;
    lastScheduleRealtime = now;

    // A new id for each batch gives new claim ids, so a reward claimed once can be earned again by
    // a later absence.
    const std::string batchId = RandomId();
    std::vector<Notification> batch;
    for (const Reminder& reminder : kReminders)
        batch.push_back(
            {.title = kTitle,
             .text = Translate(reminder.textTerm),
             .due = Time().UtcNow() + reminder.dueAfterHours * kTicksPerHour,
             .data = fmt::format("{}{}{}", reminder.rewardId, kNotificationDataSeparator, batchId)});
    try {
        Service<LocalNotifications>().Send(batch);
    } catch (const std::system_error& error) {
        LogWarning("NotificationPushManager: Failed to schedule the reminders: {}", error.what());
    }
}

Routine NotificationPushManager::HandleFocusGainedAfterResume() {
    co_await NextFrame();
    co_await RealSeconds(kResumeDelay);
    // A failed cancellation is only logged, so that the reward is still handled.
    try {
        Service<LocalNotifications>().CancelAll();
    } catch (const std::system_error& error) {
        LogWarning("NotificationPushManager: Failed to cancel the reminders: {}", error.what());
    }
    HandleReturnReward(Service<LocalNotifications>().OpeningData());
}

void NotificationPushManager::HandleReturnReward(const std::string& claimId) {
    const Reminder* reminder = FindReminder(claimId);
    if (!reminder)
        return;
    // The set catches a claim whose payment still waits for the wallet and is therefore not yet
    // marked in the preferences.
    if (IsClaimed(claimId) || !handledReturnRewardClaims.insert(claimId).second)
        LogInfo("Return reward already claimed: {}", reminder->rewardId);
    else
        StartRoutine(GiveRewardOnce(claimId));
}

// Takes its own copy of the id, since the routine goes on after the caller's string may be gone.
Routine NotificationPushManager::GiveRewardOnce(std::string claimId) {
    co_await Until([] { return CurrencyManager::instance() != nullptr; });
    if (IsClaimed(claimId))
        co_return;
    // Cannot be null here, because HandleReturnReward has already found the same id.
    const Reminder& reminder = *FindReminder(claimId);
    GiveReward(reminder, *CurrencyManager::instance());
    // Marked before the message, which may wait long for the menu. Otherwise a game closed during
    // that wait would leave a paid claim open.
    MarkReturnRewardClaimed(claimId);

    co_await ShowRewardMessage(std::string(reminder.rewardId));
}

Routine NotificationPushManager::ShowRewardMessage(std::string rewardId) {
    const std::string message = Service<Localisation>().Find(rewardId).value_or("");
    if (message.empty())
        co_return;
    LogInfo("{}", message);
    // A cold start pays during the splash, and silver that appears unexplained is worse than a late word.
    co_await Until([] { return MenuNotificationSystem::Instance() != nullptr; });
    MenuNotificationSystem::Instance()->PopUpMenu(message);
}

} // namespace drennholt
