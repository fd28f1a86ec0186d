#pragma once

#include "engine/model/Model.h"
#include "engine/render/Scenery.h"

#include <memory>
#include <optional>

namespace drennholt {

/// A model as furniture. Any model can be one, and blocks the way with its bounds; assets/sets/props.yaml
/// says where that is not all:
///
///     chair: {solid: {from: [-0.25, 0, -0.25], to: [0.25, 0.9, 0.25]}}
///     ceiling-light:
///       solid: false
///       lamp: {at: [0, -0.1, 0], intensity: 1.2}   # and direction, angle, color, range, radius, glow
struct Prop {
    /// `name` is where a set asks for the prop.
    static Prop NamedBy(const DataNode& name);

    /// Whatever glows on the model goes out, or flickers, with its lamp.
    void AddTo(Scenery& scenery, const Mat4& matrix, Lamp::State state) const;

    std::shared_ptr<const Model> model;
    std::optional<Bounds> solid;
    std::optional<Lamp> lamp;
};

/// Reads `from` and `to`, two opposite corners.
Bounds ReadBox(const DataNode& node);
Lamp ReadLamp(const DataNode& node);
Lamp Transformed(Lamp lamp, const Mat4& matrix);

} // namespace drennholt
