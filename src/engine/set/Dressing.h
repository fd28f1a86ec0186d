#pragma once

#include "engine/core/Random.h"
#include "engine/set/Kit.h"
#include "engine/set/SetContents.h"

namespace drennholt {

/// The chances, from 0 to 1, of a lamp whose state nobody has written down.
struct LampOdds {
    /// Changes what the node has fields for.
    void Read(const DataNode& node);
    Lamp::State Draw(Random& random) const;

    float dead = 0;
    float flickering = 0;
};

/// Props, and the chances by which they differ from one room to the next: one entry of a set's `props`, or a
/// list of them. assets/levels/README.md explains the fields.
class Dressing {
public:
    Dressing() = default;
    Dressing(const DataNode& node, Kit& kit) : Dressing(node, kit, 0) {}

    /// Adds a prop that is always there.
    void Add(Prop fixed, const Stance& where = {}, std::optional<Lamp::State> fixedState = {});

    void AddTo(SetContents& set, const Stance& holder, const LampOdds& odds, Random& random) const;

private:
    Dressing(const DataNode& node, Kit& kit, int depth);
    void ReadVariation(const DataNode& node);
    void AddCopy(SetContents& set, const Stance& where, const LampOdds& odds, Random& random) const;

    std::shared_ptr<const Prop> prop;
    /// All of these, and one of those.
    std::vector<Dressing> members;
    std::vector<Dressing> alternatives;

    Stance pose;
    /// One a copy.
    std::vector<Vec3> offsets{Vec3(0)};
    float chance = 1;
    Vec2 scatter{};
    float spin = 0;
    std::optional<Lamp::State> state;
};

} // namespace drennholt
