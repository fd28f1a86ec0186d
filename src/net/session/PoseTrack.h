#pragma once

#include "net/protocol/PosePacket.h"

#include <vector>

namespace drennholt {

/// Turns the poses that arrive for one transform, in any order and with gaps, into smooth motion. It always
/// moves on from the pose that it last showed, so nothing that arrives late makes it jump back.
class PoseTrack {
public:
    /// Shows this pose, and takes only later ones.
    void StartFrom(const protocol::TimedPose& pose);
    /// Somebody else sends from now on, by a clock of their own. What is shown stays.
    void ChangeSender();

    /// `playTime` is the moment, in seconds of the room's time, that is on show for this sender. An `exact`
    /// pose replaces a rounded one of the same time.
    void Add(const protocol::TimedPose& pose, bool exact, double playTime);
    /// Shows the pose at once, unless a later one has been shown.
    void Teleport(const protocol::TimedPose& pose);
    void Advance(double playTime);

    const protocol::TimedPose& Shown() const { return shown; }
    const protocol::TimedPose& Latest() const { return ahead.empty() ? shown : ahead.back(); }
    bool IsPlaying() const { return !ahead.empty(); }

private:
    /// Its time is that of the last pose that was reached.
    protocol::TimedPose shown;
    double shownAt = 0;
    std::vector<protocol::TimedPose> ahead;
};

/// How far behind the room's time one sender's poses are shown: far enough that the next one is nearly always
/// there. It follows the worst of the recent delays and losses, by playing a little slower or faster.
class PlayoutDelay {
public:
    /// `age` is the seconds since the packet was sent.
    void NotePacket(double age, std::uint8_t sequence);
    void Advance(double seconds);
    double Seconds() const { return current; }

private:
    double needed = 0;
    double current = 0;
    std::uint8_t lastSequence = 0;
    bool heard = false;
};

} // namespace drennholt
