#pragma once

#include "engine/audio/AudioSource.h"
#include "game/player/movement/GroundType.h"

namespace drennholt {

/// The ground under a character's feet, and the sound that they make on it.
class Footsteps {
public:
    /// One with no sounds and no say, until the first floor is met.
    const GroundType& Ground() const { return currentGround; }
    /// None for a floor that is no ground type.
    const GroundType* Find(const PhysicsMaterial& material) const;
    /// An unknown name changes nothing.
    void SwitchTo(std::string_view name);

    /// True when it is time for a step.
    bool Cover(float metres);
    /// Plays any clip but the last one, and says which. None on a silent ground.
    std::optional<int> PlayNext();
    /// An index that the ground does not have is ignored.
    void Play(int index) const;

    std::vector<GroundType> groundTypes;
    Ref<AudioSource> source;
    float volume = 1;

private:
    GroundType currentGround;
    float untilNextStep = 0;
    int lastClipIndex = -1;
};

} // namespace drennholt
