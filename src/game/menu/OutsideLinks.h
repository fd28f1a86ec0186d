#pragma once

#include <string>

namespace drennholt {

/// Where the menu's three outside buttons lead. A device's service, filled from the game's settings; an
/// empty address hides its button.
struct OutsideLinks {
    std::string discord;
    std::string steam;
    std::string instagram;
};

} // namespace drennholt
