#pragma once

#include "engine/ui/ParticleGraphic.h"

namespace drennholt {

/// A burst waits switched off, since an effect starts whenever its graphic is enabled.
inline void PlayBurst(const Ref<ParticleGraphic>& burst) {
    if (!burst)
        return;
    burst->Object().SetActive(true);
    burst->Play();
}

} // namespace drennholt
