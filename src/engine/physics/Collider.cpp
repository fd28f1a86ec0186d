/*
 * Keeps the physics world and the body above informed about one collider. Enabling it makes the
 * proxy and looks for the body, and from then on `Reshape` passes each change to whichever of the
 * two exists.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

// Keeps an axis that is scaled to 0 from flattening the shape.
constexpr float kLeastScale = 1e-4f;

bool Ignores(const Collider& collider, const Collider& other) {
    return collider.ignoredLayers.Contains(other.Object().GetLayer()) ||
           (collider.MeetsOnlyScenery() && !other.IsScenery());
}

} // namespace

Collider::Collider() : material(&PhysicsMaterial::Load("default")) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool value) {
    // Setting the same value again must not make the triggers forget what they have noted.
    if (std::exchange(trigger, value) == value)
        return;
    Service<PhysicsWorld>().triggers.Forget(*this);
    Reshape();
}

void Collider::SetMaterial(std::string_view name) {
    material = &PhysicsMaterial::Load(name);
    Reshape();
}

RigidBody* Collider::Body() const {
    return body.Get();
}

bool Collider::Meets(const Collider& other) const {
    // Asked both ways round, because it is enough that one of the two ignores the other.
    return !Ignores(*this, other) && !Ignores(other, *this);
}

bool Collider::MeetsOnlyScenery() const {
    return Object().GetLayer() == Layer::Ragdoll;
}

void Collider::Reshape() {
    // The proxy exists only between `OnEnable` and `OnDisable`, and there may be no body at all.
    if (proxy)
        proxy->MarkReshaped();
    if (body)
        body->MarkReshaped();
}

Vec3 Collider::ShapeScale() const {
    return glm::max(glm::abs(Object().WorldScale()), kLeastScale);
}

void Collider::OnEnable() {
    proxy = std::make_unique<ColliderProxy>(Service<PhysicsWorld>(), *this);
    FindBody();
}

void Collider::OnDisable() {
    proxy.reset();
    // The proxy is gone by now, so this reaches only the body.
    Reshape();
    if (trigger)
        Service<PhysicsWorld>().triggers.Forget(*this);
}

void Collider::OnDestroy() {
    Service<PhysicsWorld>().triggers.Forget(*this);
}

void Collider::FindBody() {
    // The old body has to hear of it before the reference is replaced; `Reshape` then tells the
    // new one.
    if (body)
        body->MarkReshaped();
    body = Object().GetInParents<RigidBody>();
    Reshape();
}

} // namespace drennholt
