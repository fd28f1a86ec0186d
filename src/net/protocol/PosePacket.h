#pragma once

#include "net/protocol/Ids.h"
#include "net/protocol/Wire.h"

namespace drennholt::protocol {

inline constexpr double kPoseInterval = 1.0 / 20;
/// Teleports are counted round in a circle of this size.
inline constexpr int kTeleportCycle = 8;

/// Where something was at one moment.
struct TimedPose {
    /// Milliseconds of the room's time.
    std::uint32_t time = 0;
    /// Nobody slides from one pose to another with a different count.
    std::uint8_t teleports = 0;
    Vec3 position{};
    Quat rotation = kNoRotation;
};

bool IsInRange(const TimedPose& pose);

/// All that one peer has in motion, at one moment. A packet stands alone, so any may be lost. Positions are
/// kept to 8 mm and rotations to a third of a degree, and an upright body near the one before it takes 8
/// bytes.
struct PosePacket {
    struct Update {
        NetworkId object;
        /// 0 is the object itself.
        std::uint8_t transform = 0;
        /// Its time is the packet's.
        TimedPose pose;
    };

    PlayerId sender = kNoPlayer;
    std::uint32_t time = 0;
    /// Rises with each moment that the sender reports, so that a gap shows a loss and not a pause.
    std::uint8_t sequence = 0;
    /// Shortest when sorted by object.
    std::vector<Update> updates;
};

void Put(WireWriter& writer, const PosePacket& packet);
void Read(WireReader& reader, PosePacket& packet);

} // namespace drennholt::protocol
