#pragma once

#include "engine/core/Signal.h"
#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/BackgroundFile.h"

#include <optional>
#include <string_view>

namespace drennholt {

/// Appends to analytics.jsonl in the profile folder, one {"event": name, "params": {...}} a line, and sends
/// nothing anywhere. A user property is the event "user_property", with a "name" and a "value".
/// A device's service.
class AnalyticsService {
public:
    static constexpr std::size_t kMaxFileBytes = 4 << 20;

    AnalyticsService();

    /// Throws for a real that is not finite, and when the disk has stopped keeping up.
    void LogEvent(const AnalyticsEvent& event);
    void SetUserProperty(std::string_view name, std::string_view value);
    void SetUserId(std::string_view id) { SetUserProperty("user_id", id); }

    /// While this is false, everything is dropped.
    bool collectionEnabled = true;

    /// With each line's content, also on a device that keeps nothing.
    Signal<const AnalyticsEvent&> logged;

private:
    std::optional<BackgroundFile> file;
};

} // namespace drennholt
