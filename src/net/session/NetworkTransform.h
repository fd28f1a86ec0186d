#pragma once

#include "net/session/NetworkBehaviour.h"
#include "net/session/PoseTrack.h"

#include <optional>

namespace drennholt {

namespace protocol {
struct Place;
}

/// Makes the other peers' copies of its object follow the state authority's, in world space: smoothly, and
/// about a tenth of a second plus the line's delay behind. At rest they agree to within 4 mm, and nothing is
/// sent. A copy that is moved by other means is put back in the next frame.
///
/// A networked object has at most one on its root and three below it.
class NetworkTransform final : public NetworkBehaviour {
public:
    /// Moves the object, and on the state authority makes it jump on every peer, in order with writes and
    /// RPCs. A move of several metres within one frame is taken for a teleport by itself, at the end of that
    /// frame.
    void Teleport(Vec3 position, Quat rotation);
    void Teleport(Vec3 position) { Teleport(position, Object().Rotation()); }

private:
    friend class PoseStream;
    friend class Replica;

    /// Brought within what the wire allows.
    static protocol::TimedPose PoseOf(const SceneObject& object);

    void Connect(std::uint8_t indexInObject);
    void Wake();
    /// The holder has changed.
    void FollowHolder();

    // On the state authority.
    /// The pose as it is, which from here on counts as known to the room.
    protocol::TimedPose TakePose();
    void PostPose(bool teleport);
    void NoticeJump();
    /// None when there is nothing new to stream.
    std::optional<protocol::TimedPose> Report();
    void LetGo();

    // On the others.
    void StartFrom(const protocol::TimedPose& pose);
    void Take(const protocol::Place& place);
    void Take(const protocol::TimedPose& pose, bool exact);
    void Show();

    PoseTrack track;
    protocol::TimedPose reported;
    Vec3 lastFramePosition{};
    /// Reports until it counts as resting.
    int reportsLeft = 0;
    std::uint8_t index = 0;
    bool awake = false;
};

} // namespace drennholt
