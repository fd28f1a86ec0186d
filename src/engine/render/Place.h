#pragma once

#include "engine/render/bake/BakedScenery.h"
#include "engine/scene/Component.h"

#include <functional>
#include <future>
#include <optional>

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
    explicit Place(Scenery scenery, Fog fog = {});
    /// `makeScenery` runs on the bake's worker, so a device that does not draw builds no meshes.
    Place(const Bounds& bounds, std::function<Scenery()> makeScenery, Fog fog = {});
    ~Place() override;

    const Bounds& WorldBounds() const { return bounds; }

    /// Does nothing if it has been started before.
    void StartBake();
    /// Whether `Baked` would return without waiting.
    bool IsBaked() const;
    /// Starts the bake if need be, and waits for it. One that fails logs an error, and leaves the place
    /// empty.
    const BakedScenery& Baked();
    /// The light of moving things, to read or change. Waits for the bake; none if that was never started.
    std::span<LightProbe> Probes();

    Fog fog;

private:
    Bounds bounds;
    std::function<Scenery()> makeScenery;
    std::stop_source stop;
    std::future<BakedScenery> baking;
    std::optional<BakedScenery> baked;
};

/// How brightly flickering lamps burn at a moment of game time, from 0 to 1.
float FlickerAt(double time);

} // namespace drennholt
