#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drennholt {

/// What every peer of a room should hold alike, as the current device sees it: the round controller's
/// shared values, each player's health, zones and place, and the items that lie in the world, with who
/// holds each.
struct SharedState {
    struct Player {
        int id = 0;
        float health = 0;
        bool inLab = false;
        bool inBetween = false;
        bool inLevel = false;
        bool dead = false;
        Vec3 position{};
    };

    struct Item {
        std::string code;
        int value = 0;
        bool inSaleArea = false;
        bool inLab = false;
        Vec3 position{};
        /// Whose peer holds it.
        int holder = 0;
    };

    /// Empty while there is no round controller.
    std::vector<int> round;
    /// By player.
    std::vector<Player> players;
    /// By code, value and place.
    std::vector<Item> items;

    static SharedState Observe();

    /// Places may differ by what the wire rounds away.
    bool AgreesWith(const SharedState& other) const { return DifferenceFrom(other).empty(); }
    /// The first thing in which the two differ, as a player would say it; empty when they agree.
    std::string DifferenceFrom(const SharedState& other) const;
};

/// The same for the same states and wallets, one a device, whatever the platform: places count to the
/// centimetre. As 16 hexadecimal digits.
std::string HashOf(const SharedState& state, const std::vector<std::pair<int, int>>& wallets);

} // namespace drennholt
