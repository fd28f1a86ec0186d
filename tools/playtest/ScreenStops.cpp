#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

std::vector<TourStop> ScreenStops() {
    return {};
}

} // namespace drennholt
