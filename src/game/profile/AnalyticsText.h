#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How texts are made fit for analytics and crash reports. Lengths count UTF-16 units, and bytes that are not
// UTF-8 are dropped.

namespace drennholt {

/// Lower-case letters, digits and "_" only: "Level-Up Done!" gives "level_up_done". "qv_" goes before a name
/// that does not begin with a letter, and "qv_value" stands in for one of which nothing is left.
std::string SanitizeAnalyticsName(std::string_view name, std::size_t maxLength);

/// The trimmed text, or `fallback` when it is blank.
std::string SafeValue(std::string_view text, std::string_view fallback);

/// Eight hexadecimal digits that tell texts apart without giving them away; "none" for an empty one.
std::string HashForAnalytics(std::string_view text);

std::size_t Utf16Length(std::string_view text);

/// "zero" up to 0, then "low", "mid", "high" and "very_high" below each bound, and "whale" from `huge` on.
std::string_view Bucket(int value, int small, int medium, int large, int huge);

} // namespace drennholt
