/*
 * Trades its echo and acoustics with the mixer's whenever the listener crosses its bounds.
 */
#include "engine/audio/EchoZone.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/Device.h"

namespace drennholt {

void EchoZone::OnFrame() {
    SetInside(bounds.Contains(Service<Mixer>().listener.position));
}

void EchoZone::SetInside(bool value) {
    // Only a change may swap, or a second frame inside would undo the first.
    if (std::exchange(inside, value) == value)
        return;
    Mixer& mixer = Service<Mixer>();
    std::swap(mixer.world.echo, otherEcho);
    std::swap(mixer.acoustics, otherAcoustics);
}

} // namespace drennholt
