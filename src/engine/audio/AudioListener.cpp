/*
 * Keeps the mixer's `ears` in order of enabling, since Mixer::EndFrame follows the last.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/Device.h"

namespace drennholt {

void AudioListener::OnEnable() {
    Service<Mixer>().ears.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Service<Mixer>().ears, this);
}

} // namespace drennholt
