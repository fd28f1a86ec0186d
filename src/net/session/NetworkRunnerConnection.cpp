/*
 * Carries the runner from its first request to its end. A request passes `Reach`, which keeps or
 * opens a connection, and leaves an operation in `lobbyRequest` or `roomRequest`; `Receive` then
 * hands incoming messages to the `Take` overloads, which complete it. Announcements can run
 * handlers that call back into the runner, so state is set before them and looked at again
 * afterwards. The end goes through `Leave`, then `Finish`, and the flags `leaving` and `finished`
 * keep either from running twice.
 */
#include "net/session/NetworkRunner.h"
#include "net/session/RoomSession.h"

#include <algorithm>

// The runner's way to a lobby and a room, and away again.

namespace drennholt {

using namespace protocol;
using Outcome = Operation<ShutdownReason>;

namespace {

/// For a server that is there, and keeps us waiting.
constexpr double kAnswerLimit = 20;

// The slot is emptied before the completion, so code that this sets off finds no request pending
// and can make a new one.
void Answer(std::optional<Outcome>& request, ShutdownReason reason) {
    if (request)
        std::exchange(request, std::nullopt)->Complete(reason);
}

} // namespace

Outcome NetworkRunner::JoinLobby(const std::string& region) {
    if (const ShutdownReason obstacle = Reach(region); obstacle != ShutdownReason::Ok)
        return Outcome::Completed(obstacle);
    if (lobbyRequest)
        return *lobbyRequest;
    // In the lobby there is nothing to ask of the server. The next `Receive` answers with an empty
    // `RoomList`, which changes no entry and announces the list again.
    if (!inLobby)
        connection->Send(EnterLobby{});
    lastRequestAt = Time().UnscaledNow();
    return lobbyRequest.emplace();
}

Outcome NetworkRunner::CreateRoom(const RoomOptions& options) {
    if (!AreValidProperties(options.properties))
        return Outcome::Completed(ShutdownReason::InvalidProperties);
    return AskForRoom(options.name, options.region,
                      protocol::CreateRoom{options.name, options.properties, options.isVisible});
}

Outcome NetworkRunner::JoinRoom(const std::string& name, const std::string& region) {
    return AskForRoom(name, region, protocol::JoinRoom{name});
}

Outcome NetworkRunner::StartSinglePlayer(const std::string& name) {
    if (connection || leaving)
        return Outcome::Completed(ShutdownReason::RunnerInUse);
    if (!IsValidRoomName(name))
        return Outcome::Completed(ShutdownReason::InvalidName);
    // With a connection in place and no region given, `Reach` gives `Ok` without looking for a
    // `RelayAccess`.
    connection = RelayConnection::ToSelf();
    singlePlayer = true;
    return AskForRoom(name, {}, protocol::CreateRoom{name});
}

Outcome NetworkRunner::AskForRoom(const std::string& name, const std::string& region,
                                  const Message& request) {
    // The name is checked first, because `Reach` may give up the present connection for one to
    // another region.
    const ShutdownReason obstacle = IsValidRoomName(name) ? Reach(region) : ShutdownReason::InvalidName;
    if (obstacle != ShutdownReason::Ok)
        return Outcome::Completed(obstacle);
    connection->Send(request);
    lastRequestAt = Time().UnscaledNow();
    return roomRequest.emplace();
}

ShutdownReason NetworkRunner::Reach(const std::string& region) {
    // A pending lobby request is no obstacle: a room can be asked for before the lobby has
    // answered.
    if (session || roomRequest || leaving)
        return ShutdownReason::RunnerInUse;
    if (connection && (region.empty() || region == connection->Region()))
        return ShutdownReason::Ok;

    RelayAccess* access = Device::Current().Find<RelayAccess>();
    if (!access)
        return ShutdownReason::ServerUnreachable;
    const std::string code = region.empty() ? access->DefaultRegion() : region;
    if (!IsValidRegion(code))
        return ShutdownReason::InvalidName;

    // The refusals come before this line, so a refused request keeps its lobby. A lobby request
    // still pending on the old connection ends as `Cancelled`.
    DropConnection(ShutdownReason::Cancelled);
    const auto begun = connection = RelayConnection::ToRegion(*access, code);
    Announce(connectRequested);
    // A handler of `connectRequested` may have shut down, changed region or asked for a room. If
    // it called `CreateRoom`, `roomRequest` is taken, and the outer request gives way with
    // `Cancelled` instead of overwriting it.
    return IsRunning() && connection == begun && !roomRequest ? ShutdownReason::Ok
                                                              : ShutdownReason::Cancelled;
}

std::string NetworkRunner::Region() const {
    return IsRunning() && answered && !singlePlayer ? connection->Region() : std::string();
}

double NetworkRunner::RoundTripTime() const {
    return connection ? connection->clock.RoundTrip() : 0;
}

void NetworkRunner::Receive() {
    // A handler may leave this connection, or trade it for another.
    const std::shared_ptr<RelayConnection> current = connection;
    if (!current)
        return;
    // Asked again for each message, so that the rest of a batch is dropped once a handler has left
    // the connection.
    const auto isCurrent = [&] { return connection == current && !leaving; };

    if (inLobby && lobbyRequest)
        Take(RoomList{});
    std::vector<PosePacket> poses;
    for (Message& message : current->Receive()) {
        // Poses wait until the batch is through, so a `Welcome` among the same messages can first
        // make the session that receives them.
        if (auto* packet = std::get_if<PosePacket>(&message))
            poses.push_back(std::move(*packet));
        else if (isCurrent())
            Take(message);
    }
    if (RoomSession* room = Room())
        room->Receive(poses);

    // Both requests share one start time, the later one's: with the lobby asked for at 0 s and a
    // room at 15 s, time runs out after 35 s.
    if (isCurrent() && (lobbyRequest || roomRequest) && Time().UnscaledNow() - lastRequestAt > kAnswerLimit)
        current->Fail(ShutdownReason::ServerUnreachable);
    // Unlike messages, the end counts while leaving too, since `OnConnectionEnded` then destroys
    // the object.
    if (connection == current && current->Ended())
        OnConnectionEnded(*current->Ended());
}

// A message that does not suit the present state is ignored, such as a `Welcome` when no room was
// asked for.
void NetworkRunner::Take(Message& message) {
    if (auto* frame = std::get_if<Frame>(&message); frame && Room())
        session->Enqueue(std::move(*frame));
    else if (const auto* voice = std::get_if<Voice>(&message); voice && Room())
        Announce(voiceReceived, voice->speaker, voice->sound);
    else if (const auto* list = std::get_if<RoomList>(&message); list && (inLobby || lobbyRequest))
        Take(*list);
    else if (const auto* refused = std::get_if<Refused>(&message); refused && roomRequest)
        Take(*refused);
    else if (const auto* welcome = std::get_if<Welcome>(&message); welcome && roomRequest)
        Take(*welcome);
}

void NetworkRunner::Take(const RoomList& list) {
    // Removals go first, so a name that is in both parts ends up listed, with its new details.
    for (const std::string& name : list.unlisted)
        std::erase_if(sessionList, [&](const SessionInfo& room) { return room.name == name; });
    for (const SessionInfo& room : list.listed)
        if (const auto known = std::ranges::find(sessionList, room.name, &SessionInfo::name);
            known != sessionList.end())
            *known = room;
        else if (sessionList.size() < kMaxListLength)
            sessionList.push_back(room);

    inLobby = true;
    Answer(lobbyRequest, ShutdownReason::Ok);
    NoteAnswer();
    // The steps above may have led out of the lobby. Handlers get a copy, because a request for
    // another region clears `sessionList`.
    if (inLobby && IsRunning())
        Announce(sessionListUpdated, std::vector(sessionList));
}

void NetworkRunner::Take(const Refused& refused) {
    // Passed on as it is, `Ok` would tell the caller that the room had been entered.
    const ShutdownReason reason =
        refused.reason == ShutdownReason::Ok ? ShutdownReason::BadMessage : refused.reason;
    Answer(roomRequest, reason);
    if (inLobby)
        return;
    // Whoever heard `connectRequested` is owed an end to it.
    const std::shared_ptr<RelayConnection> refusing = connection;
    NoteAnswer();
    if (connection == refusing && IsRunning() && !lobbyRequest && !roomRequest)
        DropConnection(reason);
}

void NetworkRunner::Take(const Welcome& welcome) {
    const std::vector<PlayerId>& players = welcome.players;
    // The ids must be positive and strictly rising: 2, 5, 9 passes, while 1, 3, 3 is caught at the
    // equal pair. Given that order, checking the first for its sign covers the rest.
    if (players.empty() || players.front() <= 0 ||
        std::ranges::adjacent_find(players, std::greater_equal()) != players.end()) {
        connection->Fail(ShutdownReason::BadMessage);
        return;
    }
    // The session stands before the room request is answered, so whoever waited for it finds the
    // room.
    session = std::make_unique<RoomSession>(*this, connection, welcome);
    inLobby = false;
    Answer(lobbyRequest, ShutdownReason::Cancelled);
    Answer(roomRequest, ShutdownReason::Ok);
    NoteAnswer();
}

// `DropConnection` clears `answered`, so the first answer on a later connection is announced
// again.
void NetworkRunner::NoteAnswer() {
    if (!std::exchange(answered, true) && !singlePlayer)
        Announce(connected);
}

void NetworkRunner::Send() {
    if (RoomSession* room = Room())
        room->Send();
    if (connection)
        connection->Flush();
}

void NetworkRunner::DropConnection(ShutdownReason reason) {
    connection.reset();
    sessionList.clear();
    answered = inLobby = false;
    Answer(lobbyRequest, reason);
    Answer(roomRequest, reason);
}

void NetworkRunner::OnConnectionEnded(ShutdownReason reason) {
    if (leaving) {
        Object().Destroy();
        return;
    }
    // Read now, because `DropConnection` clears it. A connection that had no answer yet ends in
    // `connectFailed` alone, and the runner can be asked again; otherwise the runner ends with it.
    const bool wasConnected = answered;
    LogWarning("Network: {}", Explain(reason));
    DropConnection(reason);
    if (!wasConnected) {
        Announce(connectFailed, reason);
        return;
    }
    ending = reason;
    Leave();
    Announce(disconnected, reason);
    Finish();
}

Operation<> NetworkRunner::Shutdown() {
    // Copied before anything that may destroy the runner. While a connection is left to close, the
    // object stays until `Receive` sees its end.
    const Operation<> done = shutdown;
    Leave();
    if (!connection)
        Object().Destroy();
    return done;
}

void NetworkRunner::Leave() {
    // Set before the rest, so that a nested call returns at once and `Reach` refuses new requests
    // made by handlers.
    if (std::exchange(leaving, true))
        return;
    Answer(lobbyRequest, ShutdownReason::Cancelled);
    Answer(roomRequest, ShutdownReason::Cancelled);
    if (session)
        session->End();
    if (connection)
        connection->Close();
}

void NetworkRunner::Finish() {
    // A lost connection leads here, and `OnDestroy` does so again; `shutDown` is still raised
    // once.
    if (std::exchange(finished, true))
        return;
    DropConnection(ShutdownReason::Cancelled);
    Announce(shutDown, ending);
}

void NetworkRunner::OnQuit() {
    // Before the scene is torn down, which the others must not take for despawns.
    Leave();
}

void NetworkRunner::OnDestroy() {
    // Both calls do nothing if they have run before, so an object destroyed without `Shutdown`
    // goes through the same steps.
    Leave();
    Finish();
    shutdown.Complete();
}

} // namespace drennholt
