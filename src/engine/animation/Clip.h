#pragma once

#include "engine/animation/Curve.h"
#include "engine/animation/Pose.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace drennholt {

/// Keyframes on the bones of one skeleton. Every number of a track may be a `Curve`.
///
///     walk:
///       length: 0.8
///       loop: true
///       base: stand      # an earlier clip, whose tracks hold for the bones not named here
///       mirror: 0.5      # each track also drives its bone's twin, mirrored, this much of the clip later
///       bones:           # away from rest, along the parent's axes: pitch, yaw, roll, twist, x, y, z, scale
///         hips: {y: [0, -0.03], cycles: 2}
///         arm.R: {pitch: [20, -20], roll: 8, delay: 0.05}
///       reach:           # away from rest, along the model's axes; the two bones above bend to suit
///         foot.R: {z: [0.3, -0.3], y: {0.5: 0, 0.75: 0.1, 1: 0}}
///       blendShapes: {snarl: [0, 1]}
///       events: {0: FootstepEvent, 0.5: FootstepEvent}
///
/// A positive pitch tips a spine forward and swings a hanging limb back; a positive roll lifts a right one.
/// A twist is a yaw that comes before the others, so it turns an upright or hanging bone about itself.
class Clip {
public:
    struct Event {
        float phase;
        std::string message;
    };

    Clip(const DataNode& data, const Skeleton& skeleton, std::span<const Clip> earlier);

    /// Sets whatever has a track, and leaves the rest. `phase` runs from 0 to 1.
    void Sample(float phase, Pose& pose) const;

    std::string name;
    /// In seconds.
    float length = 1;
    bool loops = false;
    std::vector<Event> events;

private:
    struct Track {
        Curve pitch, yaw, roll, twist, x, y, z;
        Curve scale = 1;
        float delay = 0;
        float cycles = 1;
        bool mirrored = false;
    };
    /// By bone, so parents come first.
    using Tracks = std::map<int, Track>;

    Track ReadTrack(const DataNode& data) const;
    void ReadTracks(const DataNode& data, std::string_view field, const Skeleton& skeleton,
                    Tracks& into) const;
    BonePose Sample(const Track& track, float phase) const;

    Tracks bones;
    Tracks reaches;
    std::map<int, Curve> blendShapes;
};

} // namespace drennholt
