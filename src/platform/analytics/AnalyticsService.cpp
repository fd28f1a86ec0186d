/*
 * Checks each event, appends it as one JSON line to a background file, and then emits it through
 * `logged`. Without a profile folder there is no file, but the check and the signal remain.
 */
#include "platform/analytics/AnalyticsService.h"

#include "engine/scene/Device.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace drennholt {

namespace {

using Json = nlohmann::ordered_json;

// Has to run before ToLine, since the JSON library writes NaN and infinities as null without
// complaint.
void RequireFiniteReals(const AnalyticsEvent& event) {
    for (const auto& [key, value] : event.parameters)
        if (const double* real = std::get_if<double>(&value); real && !std::isfinite(*real))
            throw std::invalid_argument(fmt::format("The parameter \"{}\" is not a finite number.", key));
}

std::string ToLine(const AnalyticsEvent& event) {
    Json params = Json::object();
    for (const AnalyticsParam& param : event.parameters)
        std::visit([&](const auto& value) { params[param.key] = value; }, param.value);
    const Json line{{"event", event.name}, {"params", std::move(params)}};
    // The indent of -1 keeps the object on one line. Bytes that are not valid UTF-8 are left out,
    // where the default handler would throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::ignore) + '\n';
}

} // namespace

AnalyticsService::AnalyticsService() {
    if (const Path& profile = Device::Current().ProfileFolder(); !profile.empty())
        file.emplace(profile / "analytics.jsonl", kMaxFileBytes);
}

void AnalyticsService::LogEvent(const AnalyticsEvent& event) {
    if (!collectionEnabled)
        return;
    RequireFiniteReals(event);
    // A refused line throws here, so `logged` is not emitted for it.
    if (file && !file->Append(ToLine(event)))
        throw std::runtime_error("The disk is not keeping up with analytics.jsonl.");
    logged(event);
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    LogEvent({"user_property", {{"name", name}, {"value", value}}});
}

} // namespace drennholt
