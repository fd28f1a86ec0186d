#pragma once

#include "engine/core/Signal.h"
#include "game/run/RoomLevel.h"

namespace drennholt {

/// What the round controller tells the lab's machines, the clock and the HUD, and what it asks of them. Each
/// is raised on one peer for that peer's own screens and sounds; the shared decisions are the controller's.
/// A device's service, so that those who listen may come before the controller or after it.
struct RoundEvents {
    // The shared values, as this peer has them: once they have arrived from the authority, and again each
    // time the lab's texts are refreshed.
    /// For the sale's percentage and the days-left banner.
    Signal<int> daysToQuotaShown;
    /// For the portal's level and the lab computer's label.
    Signal<RoomLevel> roomLevelShown;

    // The quota cycle.
    Signal<> lastDayBegun;
    /// The met-quota sequence.
    Signal<> quotaMet;
    /// With the silver and the gold that this peer's wallet has just received, for the rewards panel.
    Signal<int, int> rewardPaid;
    /// The missed quota's ending sequence: the smoke follows 4.5 s later.
    Signal<> gameOverBegun;

    // The portal and the run.
    /// The door has begun to open: the tutorial's cue.
    Signal<> portalDoorOpened;

    // The end of a round.
    /// Only on the peer that holds the run clock: set it back.
    Signal<> clockResetWanted;
    /// The HUD's clock stops; with true its panel is set back too. The run clock raises it with false when it
    /// runs out or is reset.
    Signal<bool> clockStopped;
    /// The authority closes the portal, if it stands open and still.
    Signal<> portalCloseForced;
    /// The eyes close and open again.
    Signal<> blinked;
    /// Every player is back in the lab: the lab computer unlocks and hides its panel.
    Signal<> roundReset;
    /// The closing portal clears the level: what the level's enemies leave behind, such as mines, despawns
    /// on the peer that holds it.
    Signal<> levelCleared;

    // For the HUD, from the run clock, the level's doors and the portal's closing sequence.
    /// The run clock has started: the HUD counts down to its end, both in the session's simulation seconds.
    Signal<double, double> clockStarted;
    /// Show the clock panel, with its entrance or plainly: plainly when a player comes back through a
    /// level's door while the clock counts.
    Signal<bool> hourPanelShown;
    /// Hide it; unless forced, it stays while the clock runs and the player is in the in-between zone.
    Signal<bool> hourPanelHidden;
    /// The closing portal's board of how the players fared.
    Signal<> playersBoardWanted;
    /// Later in the closing, after the day change: the days left until the quota.
    Signal<> daysLeftBannerWanted;

    // Questions. Unanswered, they stay false.
    /// Whether the run clock is counting down.
    Signal<bool&> clockRunningWanted;
};

} // namespace drennholt
