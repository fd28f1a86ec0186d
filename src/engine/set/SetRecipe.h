#pragma once

#include "engine/set/Dressing.h"

namespace drennholt {

/// Furnished rooms as they are written. Only `rooms` is required:
///
///     rooms:                       # open into each other wherever they touch; keep 0.2 m of wall elsewhere
///       - {from: [-3, 0, -3], to: [3, 2.8, 3], style: office}
///     props:                       # see `Dressing`
///       - {prop: locker, at: [2, 0, 2.7], turn: 180, repeat: {count: 3, step: [-0.5, 0, 0]}}
///       - {prop: ceiling-light, at: [0, 2.8, 0], state: Flickering}
///     lamps:                       # light without a fitting
///       - {at: [0, 1, 0], color: "#ffb030", glow: 0}
///     fittings:                    # a model's recipe, for what there is one of; it blocks nobody's way
///       parts: [{decal: [0.6, 0.9], material: poster-door, at: [0, 1.6, -2.99]}]
///     solids:                      # what does
///       - {from: [-3, 0, 1], to: [-2, 1, 3]}
///     spots:                       # become objects of these names, for a scene to put things on
///       Entrance: {at: [0, 0, -2], turn: 90}
///     points:                      # become objects with these tags
///       ItemSpawn: [[1, 0, 1], [2, 0, -1]]
struct SetRecipe {
    /// Leaves fields that it does not know to the caller.
    SetRecipe(const DataNode& file, Kit& kit);

    /// `pose` may turn it only by quarters, about the vertical.
    void AddTo(SetContents& set, const Stance& pose, const LampOdds& odds, Random& random) const;

    std::vector<SetContents::Room> rooms;
    Dressing dressing;
};

} // namespace drennholt
