#pragma once

#include "engine/render/Scenery.h"
#include "engine/scene/Component.h"

namespace drennholt {

struct Fog {
    Color color = kBlack;
    /// It thickens between these distances. Nothing beyond the end is drawn, so a near end is also fast.
    float start = 2;
    float end = 45;
};

/// Shows scenery with its light baked in, wherever its object is. Several may exist at once: the one nearest
/// the camera gives the fog, and the one nearest a moving thing gives its light.
///
/// The bake starts on a worker when the device next draws, so never on one that does not, and a frame waits
/// for it only when the place is within sight. Destroying the component stops it and frees everything.
class Place : public Component {
public:
    explicit Place(Scenery scenery, Fog fog = {}) : fog(fog), scenery(std::move(scenery)) {}

    Fog fog;

private:
    Scenery scenery;
};

} // namespace drennholt
