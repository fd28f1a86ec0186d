#pragma once

#include "engine/audio/MixerGroup.h"
#include "engine/audio/openal/AlContext.h"

#include <optional>

namespace drennholt {

/// The room that every channel sends its echo to.
class Reverb {
public:
    Reverb();

    void Follow(const Acoustics& acoustics);
    const AlEffectSlot& Slot() const { return slot; }

private:
    AlEffect effect;
    AlEffectSlot slot;
    std::optional<Acoustics> current;
};

} // namespace drennholt
