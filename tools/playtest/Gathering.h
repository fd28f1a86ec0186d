#pragma once

#include "playtest/Bot.h"
#include "playtest/Teamwork.h"

#include <functional>
#include <memory>
#include <string>

namespace drennholt {

// The way from the main menu through the lobby into a room and on to the lab, made of what a player taps and
// types alone. Each throws, as the verbs do, when it cannot be done.

inline constexpr std::string_view kRoomName = "Night shift";

/// For a crew that comes to the menu: a name as the bots have, and the tutorial done.
void ArrangeCrewMember(int member);

/// Waits for the menu, opens the lobby and waits for its list.
Task<void> OpenLobby(Ref<Bot> bot);
/// Through the create panel, with the room's name typed in; waits for the room's panel.
Task<void> CreateRoom(Ref<Bot> bot);
/// Taps the room's row in the lobby's list. It does not wait for what comes of it.
Task<void> TapRoomRow(Ref<Bot> bot);
/// Waits for the room's row in the list, taps it and waits for the room's panel.
Task<void> JoinFromList(Ref<Bot> bot);
/// In the room: whenever `leads` says so and the room holds `players()` players, presses the start. Ends once
/// the gameplay scene is there, whoever started it.
Task<void> StartWhenAllThere(Ref<Bot> bot, std::function<bool()> leads, std::function<int()> players);
/// Waits until the player stands in the lab with everyone whom the room knows of, and surveys it.
Task<void> ArriveInLab(Ref<Bot> bot);

/// The first member creates the room, once they are in the lobby, and the others join it from the list; the
/// master client starts once everyone present is in. On return the player stands in the lab.
Task<void> Gather(Ref<Bot> bot, int member, std::shared_ptr<Crewboard> board);

/// What the room's row in the lobby's list says of it: "Open", "Full" or "In Game" as the player reads them;
/// empty while there is no row.
std::string RoomRowStatus();
/// The room's panel is open.
bool InRoom();
/// The menu's toast, as it shows; empty while it is hidden.
std::string MenuToast();

} // namespace drennholt
