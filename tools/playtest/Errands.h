#pragma once

#include "playtest/Bot.h"

#include <array>

namespace drennholt {

class ItemObject;

/// The open floor in the east of the lab, before the sales room (which stays shut until someone opens it at
/// its computer): where what the players bring waits.
inline constexpr Bounds kLabFloor{{2, -1, -4.5f}, {6.9f, 3.5f, 2.5f}};
/// A place on it for each player to leave what they carried, facing east.
inline constexpr std::array kLeaveSpots{Vec3{3, 0, -3}, Vec3{3, 0, -1.5f}, Vec3{3, 0, 0}, Vec3{3, 0, 1.5f}};

// What a player does at the lab's machines and in the level, made of a bot's verbs alone. Each throws, as the
// verbs do, when it cannot be done. They take the bot by `Ref`, since they outlive frames.

/// Walks to the spot, turns to the thing, lets the interaction ray find it and presses the use key.
Task<void> Use(Ref<Bot> bot, Vec3 spot, Vec3 thing);

/// Once the lever is free, pulls it, and waits until this device sees the door stand open or shut, as it was
/// not.
Task<void> PullLever(Ref<Bot> bot);

/// At the sales computer: opens the sales area, confirming on the screen, and waits for it to open.
Task<void> OpenSalesArea(Ref<Bot> bot);
/// At the sales computer again: closes it, which ends a day.
Task<void> CloseSalesArea(Ref<Bot> bot);

/// Puts everything in the hot bar on the counter, one slot after the other. Gives the value put there.
Task<int> PutOnCounter(Ref<Bot> bot);
/// Drops everything in the hot bar, standing at the spot and facing east.
Task<void> LeaveLoot(Ref<Bot> bot, Vec3 spot);
/// Puts on the counter what the hot bar holds, and then, a hot bar at a time, what lies in the place. Gives
/// the value put there.
Task<int> SellFrom(Ref<Bot> bot, Bounds place);
/// Presses the sale button, and waits until the sale has begun and ended on this peer.
Task<void> PressSaleButton(Ref<Bot> bot);

/// Through the open portal and the door at the tunnel's end into the level.
Task<void> EnterLevel(Ref<Bot> bot);
/// From the level through the nearest return door and the tunnel into the lab.
Task<void> ReturnToLab(Ref<Bot> bot);
/// Into the level; fills the hot bar with what lies there, until the clock says to head back; and back into
/// the lab. Gives the value taken.
Task<int> FetchLoot(Ref<Bot> bot);

/// Seconds until the run clock, as this device sees it, leaves behind whoever is outside the lab; infinite
/// while it is not running.
double RunClockLeft();

/// The hot bar's value, as this device holds it.
int CarriedValue();

} // namespace drennholt
