#pragma once

#include "engine/core/Files.h"
#include "engine/core/Ref.h"
#include "engine/core/Utc.h"

#include <span>
#include <string>
#include <vector>

namespace drennholt {

struct Notification {
    std::string title;
    std::string text;
    UtcTicks due = 0;
    /// Handed back when the game is opened from this notification.
    std::string data;
};

/// Reminders for while the player is away, kept in reminders.json in the profile folder. A desktop shows
/// none: starting the game, or returning to it, after one fell due counts as opening it from the latest that
/// did. A device's service.
class LocalNotifications : public Referable {
public:
    /// Takes up what an earlier run left; a damaged file is ignored with a warning. Comes before all else.
    void Initialize();

    // Both throw `std::system_error` when the file cannot follow; for this run they have taken effect.
    /// Adds to those already scheduled.
    void Send(std::span<const Notification> notifications);
    void CancelAll();

    const std::vector<Notification>& Scheduled() const { return scheduled; }

    /// The data of the notification that the game was last opened from. Empty when there was none.
    const std::string& OpeningData() const { return openingData; }

private:
    void NoteReturn();
    void Load();
    void Save() const;

    Path file;
    std::vector<Notification> scheduled;
    std::string openingData;
};

} // namespace drennholt
