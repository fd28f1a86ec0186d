#pragma once

#include <string>
#include <string_view>

namespace drennholt {

/// The term's text in the player's language, else `fallback`.
std::string LocalizedOr(std::string_view term, std::string_view fallback);

} // namespace drennholt
