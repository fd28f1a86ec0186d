/*
 * Brings region codes into one form for comparing and storing, and turns them into names for the
 * player by way of a table of translation terms.
 */
#include "game/lobby/Regions.h"

#include "engine/core/Text.h"
#include "platform/localisation/Localisation.h"

#include <array>
#include <utility>

namespace drennholt {

namespace {

// The term of each region is also its English name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kRegionNames{{
    {"asia", "Asia (Singapore)"},
    {"au", "Australia (Sydney)"},
    {"cae", "Canada East (Montreal)"},
    {"cn", "China Mainland (Shanghai)"},
    {"eu", "Europe (Amsterdam)"},
    {"hk", "Hong Kong"},
    {"in", "India (Chennai)"},
    {"jp", "Japan (Tokyo)"},
    {"kr", "South Korea (Seoul)"},
    {"sa", "South America (Sao Paulo)"},
    {"tr", "Turkey (Istanbul)"},
    {"uae", "Dubai"},
    {"us", "USA East (Washington D.C.)"},
    {"usw", "USA West (San José)"},
    {"ussc", "USA South Central (Dallas)"},
}};

} // namespace

std::string NormalizeRegionCode(std::string_view code) {
    // " EU " becomes "eu", so that codes from the settings, the runner and the dropdown can be
    // compared directly.
    return IsBlank(code) ? std::string() : ToLower(Trim(code));
}

std::string GetRegionDisplayName(std::string_view code) {
    if (code.empty())
        return "Unknown Region";
    const std::string lower = ToLower(code);
    // Whole codes are compared, so "us" does not catch "usw" or "ussc". A code without an entry
    // falls through: "xy" is shown as "XY".
    for (const auto& [region, term] : kRegionNames)
        if (lower == region)
            return Translate(term);
    return ToUpper(code);
}

} // namespace drennholt
