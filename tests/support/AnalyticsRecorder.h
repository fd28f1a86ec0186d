#pragma once

#include "engine/scene/Device.h"
#include "platform/analytics/AnalyticsService.h"

#include <fmt/core.h>

#include <string>
#include <utility>
#include <vector>

namespace drennholt {

/// Notes what reaches the current device's analytics service, a line each: "qv_menu_action action=exit
/// target=single_game", or "gold_bucket := low" for a user property. Needs `analytics`.
class AnalyticsRecorder : public Referable {
public:
    /// The four parameters that follow every event's own.
    enum class Context { Hide, Show };

    explicit AnalyticsRecorder(Context context = Context::Hide) : context(context) {
        Service<AnalyticsService>().logged.Connect(
            this, [this](const AnalyticsEvent& event) { lines.push_back(Describe(event)); });
    }

    /// The lines since the last call that begin with `start`; the others are forgotten.
    std::vector<std::string> Take(std::string_view start = {}) {
        std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(start); });
        return std::exchange(lines, {});
    }

private:
    static std::string Text(const AnalyticsParam& param) {
        return std::visit([](const auto& value) { return fmt::format("{}", value); }, param.value);
    }

    std::string Describe(const AnalyticsEvent& event) const {
        if (event.name == "user_property")
            return Text(event.parameters[0]) + " := " + Text(event.parameters[1]);
        std::string line = event.name;
        for (const AnalyticsParam& param : event.parameters) {
            if (param.key == "session_id" && context == Context::Hide)
                break;
            line += " " + param.key + "=" + Text(param);
        }
        return line;
    }

    Context context;
    std::vector<std::string> lines;
};

} // namespace drennholt
