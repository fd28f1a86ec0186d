/*
 * Joins two doorways by plain arithmetic on the grid. The way `to` faces relative to `from` picks
 * the form of the passage: facing each other, the same way, or at right angles. Each form only
 * sets the lengths of two legs and a crossing, which one shared check and one shared return then
 * turn into boxes.
 */
#include "engine/dungeon/LoopPassage.h"

namespace drennholt {

std::vector<GridBox> LoopPassage(const Doorway& from, const Doorway& to, int wall, int longest) {
    const GridPoint offset = to.position - from.position;
    if (from.kind != to.kind || offset.y != 0)
        return {};

    const int ahead = Dot(offset, from.outward);
    const int aside = std::abs(Dot(offset, Turned(from.outward, 1)));
    const int width = 2 * from.kind->halfWidth;
    const bool opposite = to.outward == -from.outward;
    if (opposite && aside == 0 && ahead >= wall && ahead <= longest)
        return {from.Outside(0, ahead)};

    // A leg leaves each doorway, and a crossing joins their ends.
    int firstLeg = 0;
    int lastLeg = 0;
    int across = aside;
    if (opposite) {
        // With `wall` 100, `width` 200 and `ahead` 600, the legs are 100 and 300, and the crossing
        // fills the 200 between them.
        firstLeg = wall;
        lastLeg = ahead - wall - width;
    } else if (to.outward == from.outward) {
        if (aside < width + wall)
            return {};
        // The first leg must clear whichever room reaches farther, so the other comes out as
        // `wall` or longer.
        firstLeg = std::max(ahead, 0) + wall;
        lastLeg = firstLeg - ahead;
    } else {
        firstLeg = ahead - width / 2;
        lastLeg = -Dot(offset, to.outward) - width / 2;
        across = 0;
    }
    if (std::min(firstLeg, lastLeg) < wall || firstLeg + width + across + lastLeg > longest)
        return {};
    return {from.Outside(0, firstLeg),
            from.Outside(firstLeg, firstLeg + width).With(to.Outside(lastLeg, lastLeg + width)),
            to.Outside(0, lastLeg)};
}

} // namespace drennholt
