#pragma once

#include "game/run/QuotaRules.h"

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drennholt {

class Crew;

/// An item as it travels: its kind and its value, which it keeps from the level through hands and floors to
/// the sale.
struct Loot {
    std::string code;
    int value = 0;

    auto operator<=>(const Loot&) const = default;
};

/// Where loot is, as the round's rules tell places apart.
enum class LootPlace { Level, Lab, SaleArea, Hand };

/// What may become of the loot and the money between two looks, by the rules of the game.
enum class Stretch {
    /// The portal opens and the level is built: loot appears in it, each item worth what its kind may be.
    LevelBuilt,
    /// Out in the level and back: items go between the level, the hands and the lab, dropped by the living
    /// and by the dying, and what a leaver carries goes with them. Nothing is made, sold or cleared; but the
    /// run clock, or the death of all, may shut the portal and end the day.
    Expedition,
    /// The portal shuts, and what lies outside the lab is cleared away, with what those left out there
    /// dropped as they died. The day that ends, unless it did already in the expedition, may resolve the
    /// quota.
    Closing,
    /// Loot goes onto the counter and is sold: what goes brings its value at the day's percentage into the
    /// run money and toward the quota, and the day's end at the sales computer may resolve the quota.
    Selling,
};

std::string_view NameOf(Stretch stretch);

/// Keeps account of every item and every coin of the crew, on every peer, across the stretches of a round:
/// whatever appears or vanishes that the stretch does not explain is a finding, which says what, where, on
/// whose peer and in which round.
class Ledger {
public:
    explicit Ledger(Crew& crew) : crew(crew) {}

    /// Looks at every peer that is there: the loot that it sees in the world, what every member carries,
    /// the round's money, and each member's own wallet. A round's first look.
    void Look();
    /// What the member carries now leaves with them, as a hot bar lives on its own device only; and when they
    /// vanish, so does what they put down that the room had not yet heard of.
    void CarriedAway(int member, bool vanishes);
    /// Looks again, and adds a finding for each thing that the stretch since the last look does not
    /// explain. Gives what was sold, by value.
    int Check(int round, Stretch stretch, std::vector<std::string>& findings);

private:
    /// What one peer sees.
    struct View {
        std::map<LootPlace, std::vector<Loot>> items;
        int runMoney = 0;
        int delivered = 0;
        int quota = 0;
        int run = 0;
        int days = 0;
        bool gameOver = false;
        /// Of world loot whose value its kind cannot have.
        std::vector<std::string> badValues;
    };
    struct Sight {
        /// By member; none for those who are not there.
        std::vector<std::optional<View>> views;
        std::vector<std::optional<RunReward>> wallets;
    };

    Sight Take() const;
    void CheckPeer(int member, int round, Stretch stretch, const View& before, const View& after,
                   std::vector<std::string>& findings) const;
    /// A finding when the day's end did not resolve the quota as the rules say.
    void CheckResolution(const std::string& where, const View& before, const View& after, int sold,
                         std::vector<std::string>& findings) const;
    /// What each wallet should have gained from the stretch's resolution, if any.
    static RunReward Payment(const View& before, const View& after, int sold);
    /// The proceeds of what left the lab, the hands and the sales area, at the day's percentage.
    static int Sold(const View& before, const View& after);

    static bool DayEnded(const View& before, const View& after);

    Crew& crew;
    Sight last;
    std::vector<Loot> carriedAway;
    /// In this round's expedition, which the portal's closing by itself then ends.
    bool dayEnded = false;
};

} // namespace drennholt
