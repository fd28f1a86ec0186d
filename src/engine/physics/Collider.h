#pragma once

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"

#include <memory>
#include <string_view>

namespace drennholt {

class ColliderProxy;
class RigidBody;

/// Gives its object a shape for as long as it is live. It follows the object at once, however that is moved
/// or scaled. Sizes and centres are in the object's own space.
///
/// A collider is one of three things:
/// - a trigger: a volume that nothing bumps into, and that tells its `TriggerListener`s who comes and goes;
/// - a mover, which triggers notice: a character, or anything at or below a `RigidBody`, kinematic or not;
/// - scenery: all the rest. It may move too, as a door does.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);
    bool IsMover() const { return !trigger && (body || IsCharacter()); }
    bool IsScenery() const { return !trigger && !IsMover(); }

    const PhysicsMaterial& GetMaterial() const { return *material; }
    /// Throws `AssetError` for an unknown name.
    void SetMaterial(std::string_view name);

    /// The nearest one at or above the object, looked for when either of the two is enabled.
    RigidBody* Body() const;

    virtual Shape WorldShape() const = 0;
    Bounds WorldBounds() const { return BoundsOf(WorldShape()); }
    /// `point` itself when it is inside.
    Vec3 ClosestPoint(Vec3 point) const { return drennholt::ClosestPoint(WorldShape(), point); }

    /// Whether the two bump into or notice each other. They do unless one ignores the other's layer, but
    /// what is on `Layer::Ragdoll` meets only scenery.
    bool Meets(const Collider& other) const;
    /// What is on `Layer::Ragdoll` bumps into scenery alone.
    bool MeetsOnlyScenery() const;

    /// Queries take no notice of this: they have a filter of their own.
    LayerMask ignoredLayers;

protected:
    Collider();

    /// To be called when what `WorldShape` depends on has changed, other than the object's pose.
    void Reshape();
    /// The object's world scale, never mirrored or flat.
    Vec3 ShapeScale() const;

private:
    friend class RigidBody;

    virtual bool IsCharacter() const { return false; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    void FindBody();

    const PhysicsMaterial* material;
    Ref<RigidBody> body;
    std::unique_ptr<ColliderProxy> proxy;
    bool trigger = false;
};

} // namespace drennholt
