#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drennholt {

/// A text, an integer or a real. A flag becomes the text "true" or "false".
struct AnalyticsValue : std::variant<std::string, std::int64_t, double> {
    AnalyticsValue(const std::convertible_to<std::string_view> auto& text) : variant(std::string(text)) {}
    AnalyticsValue(std::integral auto number) : variant(static_cast<std::int64_t>(number)) {}
    AnalyticsValue(std::floating_point auto number) : variant(static_cast<double>(number)) {}
    AnalyticsValue(bool flag) : AnalyticsValue(flag ? "true" : "false") {}
};

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams parameters;
};

} // namespace drennholt
