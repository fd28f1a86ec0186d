#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drennholt {

/// The tables of the current device that could pile up from round to round. Loot and the players are left
/// out, objects and components and all: what the crew brings back may lie in the lab for days before it is
/// sold, and players come and go. The level is counted apart, as it is as large as the layout drawn.
struct Census {
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t networkObjects = 0;
    std::size_t routines = 0;
    /// Of those that loop or stream.
    std::size_t sounds = 0;
    std::size_t levelObjects = 0;

    static Census Take();
    std::string Describe() const;
};

/// The resident memory of this process, in bytes; 0 where the system does not say.
std::size_t ResidentBytes();
/// False under the address sanitizer, which holds freed memory back on purpose, so that the resident figure
/// climbs whatever the game does; its own leak check watches for leaks there.
bool ResidentMemoryTellsOfLeaks();

/// One figure, counted at the same point of each round. After the first rounds, which fill caches and pools,
/// it may wander, but not climb in every round past a small allowance.
class Growth {
public:
    /// The rounds left out before the figure settles, and how far it may then rise, absolutely and as a
    /// share of where it settled.
    Growth(std::string what, int warmUpRounds, double allowance, double share);

    void Count(int round, double value);
    /// Empty when it stayed within bounds; else what it did.
    std::string Fault() const;
    const std::vector<std::pair<int, double>>& Counts() const { return counts; }
    const std::string& What() const { return what; }

private:
    std::string what;
    int warmUpRounds;
    double allowance;
    double share;
    std::vector<std::pair<int, double>> counts;
};

} // namespace drennholt
