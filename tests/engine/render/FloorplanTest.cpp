#include "engine/render/Floorplan.h"

#include <gmock/gmock.h>

namespace drennholt {
namespace {

TEST(Floorplan, ShowsOnlyTheRoomsThatDoorwaysLineUpWith) {
    // Three rooms in a row along z. The first doorway is in the middle, and the second far to the right.
    const Floorplan::Room rooms[] = {{{{-5, 0, 0}, {5, 3, 5}}},
                                     {{{-0.5f, 0, 5}, {0.5f, 2, 5.2f}}},
                                     {{{-5, 0, 5.2f}, {5, 3, 10}}},
                                     {{{4, 0, 10}, {5, 2, 10.2f}}},
                                     {{{-5, 0, 10.2f}, {5, 3, 15}}}};
    const auto countSeen = [floorplan = Floorplan(rooms)](Vec3 eye, float yaw) {
        const auto seen = floorplan.RoomsInSight(View(eye, Euler(0, yaw, 0), 60, 1.8f, 0.05f, 50));
        return seen ? std::optional(seen->size()) : std::nullopt;
    };
    EXPECT_EQ(countSeen({0, 1.6f, 1}, 180), 1u);
    EXPECT_EQ(countSeen({0, 1.6f, 1}, 0), 3u);
    EXPECT_EQ(countSeen({-3.6f, 1.6f, 1}, 30), 5u);
    EXPECT_EQ(countSeen({0, 1.6f, 5.1f}, 30), 5u) << "from within a doorway";
    EXPECT_EQ(countSeen({0, 20, 1}, 0), std::nullopt) << "from outside";
}

} // namespace
} // namespace drennholt
