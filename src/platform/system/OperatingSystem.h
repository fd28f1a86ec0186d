#pragma once

#include "engine/core/Signal.h"
#include "platform/system/SystemInfo.h"

#include <string>
#include <string_view>

namespace drennholt {

inline constexpr std::string_view kMicrophonePermission = "android.permission.RECORD_AUDIO";
inline constexpr std::string_view kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

/// What the game asks of the system under it, answered as a desktop does. A device's service.
class OperatingSystem : public Referable {
public:
    virtual ~OperatingSystem() = default;

    virtual const SystemInfo& Info() const;

    /// A desktop grants everything.
    virtual bool HasPermission(std::string_view /*permission*/) const { return true; }
    /// Returns at once. The system's dialog takes the focus, so ask `HasPermission` when that is back.
    virtual void RequestPermission(std::string_view /*permission*/, int /*requestCode*/ = 0) {}

    /// The system decides whether to show it, and a desktop never does.
    virtual void ShowRatingPrompt() {}

    /// Opens an http or https address in the player's browser, without waiting for it. False, with a warning,
    /// for any other address or when nothing here can open one.
    bool OpenAddress(std::string_view address);

    /// Raised by whoever reads the system's events.
    Signal<> lowMemory;

private:
    virtual bool LaunchBrowser(const std::string& address);
};

} // namespace drennholt
