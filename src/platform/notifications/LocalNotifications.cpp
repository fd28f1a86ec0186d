/*
 * Keeps reminders in memory, copies changes to a JSON file, and works out which due one the player
 * came back through. `Initialize` sets the path and loads before it first looks for a due
 * reminder, and the focus signal makes it look again. Without a profile folder the list lives in
 * memory alone.
 */
#include "platform/notifications/LocalNotifications.h"

#include "engine/scene/Device.h"
#include "platform/system/OperatingSystem.h"

#include <nlohmann/json.hpp>

namespace drennholt {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Notification, title, text, due, data)

void LocalNotifications::Initialize() {
    Device& device = Device::Current();
    if (!device.ProfileFolder().empty()) {
        file = device.ProfileFolder() / "reminders.json";
        Load();
    }
    NoteReturn();
    device.focusChanged.Connect(this, [this](bool focused) {
        if (focused)
            NoteReturn();
    });
}

void LocalNotifications::Send(std::span<const Notification> notifications) {
    scheduled.insert(scheduled.end(), notifications.begin(), notifications.end());
    Save();
}

void LocalNotifications::CancelAll() {
    scheduled.clear();
    Save();
}

void LocalNotifications::NoteReturn() {
    const Notification* latest = nullptr;
    // On equal times the later entry wins: with 10, 30, 30 and 50 at time 40, this picks the
    // second 30.
    for (const Notification& notification : scheduled)
        if (notification.due <= Time().UtcNow() && (!latest || notification.due >= latest->due))
            latest = &notification;

    // Without the permission it would never have been shown.
    const bool opened = latest && Service<OperatingSystem>().HasPermission(kNotificationPermission);
    openingData = opened ? latest->data : "";
}

void LocalNotifications::Load() {
    try {
        if (const auto content = ReadFile(file))
            scheduled = nlohmann::json::parse(*content).get<std::vector<Notification>>();
    } catch (const nlohmann::json::exception& error) {
        LogWarning("{} is damaged, and its reminders are lost: {}", file.string(), error.what());
    }
}

void LocalNotifications::Save() const {
    if (file.empty())
        return;
    // The `ignore` handler drops bytes that are not valid UTF-8, where the default one would
    // throw.
    if (scheduled.empty())
        remove(file);
    else
        WriteFileAtomically(
            file, nlohmann::json(scheduled).dump(2, ' ', false, nlohmann::json::error_handler_t::ignore));
}

} // namespace drennholt
