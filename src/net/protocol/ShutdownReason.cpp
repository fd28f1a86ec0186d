/*
 * Maps every shutdown reason to one fixed English sentence. The views point at string literals, so
 * they stay valid for the whole run and the caller owns nothing.
 */
#include "net/protocol/ShutdownReason.h"

namespace drennholt {

std::string_view Explain(ShutdownReason reason) {
    using enum ShutdownReason;
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a new reason that has no sentence yet.
    switch (reason) {
    case Ok: return "The session has ended.";
    case IncompatibleVersion: return "The server runs another version of the game. One of you has to update.";
    case ServerUnreachable: return "The server cannot be reached.";
    case ConnectionLost: return "The connection was lost.";
    case ServerStopped: return "The server has been stopped.";
    case ServerFull: return "The server has no space for another room.";
    case InvalidName: return "That name cannot be used.";
    case InvalidProperties: return "The room's description is too long.";
    case RoomNameInUse: return "There is a room of that name already.";
    case RoomNotFound: return "There is no room of that name.";
    case RoomFull: return "The room is full.";
    case RoomClosed: return "The room is closed to new players.";
    case BadMessage: return "The game and the server did not understand each other.";
    case Flooding: return "The game sent more than the server allows.";
    case Cancelled: return "The request was cancelled.";
    case RunnerInUse: return "Another session is in the way.";
    case ServerBusy: return "The server has no space for another player just now.";
    }
    // Reached only by a number cast to the enumeration that matches no member; the caller then
    // gets an empty view.
    return {};
}

} // namespace drennholt
