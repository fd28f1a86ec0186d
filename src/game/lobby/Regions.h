#pragma once

#include <string>
#include <string_view>

namespace drennholt {

/// Empty for a blank code; else trimmed and in lower case.
std::string NormalizeRegionCode(std::string_view code);

/// "Unknown Region" for an empty code; the translated name of a known code, whatever its case; any other code
/// as it was given, in capitals.
std::string GetRegionDisplayName(std::string_view code);

} // namespace drennholt
