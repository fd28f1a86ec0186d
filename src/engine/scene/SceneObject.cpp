/*
 * Keeps the object tree and the active state that flows down it, and passes components on to the
 * scene. Changes to a subtree come in two stages: flags are set on all of it first, and only then
 * are components told, from a list gathered beforehand. `Destroy` works likewise, and the memory
 * outlives the call in the scene's lists, which lets raw pointers be used while callbacks run.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace drennholt {

SceneObject::SceneObject(Scene& scene, std::uint64_t id, std::string name)
    : name(std::move(name)), scene(scene), id(id) {}

std::string SceneObject::PathName() const {
    return parent ? parent->PathName() + "/" + name : name;
}

void SceneObject::SetTag(std::string value) {
    // Before the assignment, because `Retag` needs the old tag. A destroyed object has already
    // left the tag groups and must not return to them.
    if (!destroyed)
        scene.Retag(*this, value);
    tag = std::move(value);
}

void SceneObject::SetActive(bool value) {
    activeSelf = value;
    UpdateActive();
}

void SceneObject::UpdateActive() {
    // The whole tree changes before any component hears of it, so none sees it half switched.
    std::vector<Ref<Component>> affected;
    UpdateActiveFlags(affected);
    // Every affected component switched the same way as this object, so one test serves for all.
    if (!active)
        for (const Ref<Component>& component : affected)
            if (component)
                component->StopAllRoutines();
    Scene::Awaken(affected);
}

void SceneObject::UpdateActiveFlags(std::vector<Ref<Component>>& affected) {
    const bool shouldBeActive = activeSelf && !destroyed && (!parent || parent->active);
    // With its own flag unchanged, nothing below can change either. `SetActive(true)` under an
    // inactive parent sets `activeSelf`, but `active` stays false and the walk ends here.
    if (std::exchange(active, shouldBeActive) == shouldBeActive)
        return;
    for (const auto& component : components)
        affected.emplace_back(*component);
    for (SceneObject* child : children)
        child->UpdateActiveFlags(affected);
}

void SceneObject::Destroy() {
    if (destroyed)
        return;
    LeaveParent();

    std::vector<SceneObject*> doomedObjects;
    MarkDestroyed(doomedObjects);
    std::vector<Component*> doomedComponents;
    for (const SceneObject* object : doomedObjects)
        object->Collect(doomedComponents);

    Component::End(doomedComponents);
    // References to the objects expire last, so they still work while the components are being
    // ended.
    for (SceneObject* object : doomedObjects)
        object->ExpireRefs();
}

void SceneObject::MarkDestroyed(std::vector<SceneObject*>& objects) {
    destroyed = true;
    active = false;
    scene.Bury(*this);
    objects.push_back(this);
    for (SceneObject* child : children)
        child->MarkDestroyed(objects);
}

void SceneObject::DestroyChildren() {
    // Walks a copy, since each `Destroy` takes the child out of `children`.
    for (SceneObject* child : std::vector(children))
        child->Destroy();
}

void SceneObject::KeepAcrossLoads() {
    // Comes first because only roots are checked for the flag. Gaining a parent later clears it
    // again.
    SetParent(nullptr);
    keptAcrossLoads = true;
}

SceneObject& SceneObject::Root() {
    return parent ? parent->Root() : *this;
}

SceneObject& SceneObject::AddChild(std::string childName, Vec3 localPosition) {
    SceneObject& child = scene.Create(std::move(childName), localPosition);
    child.layer = layer;
    // False keeps the local position that was just set, so it counts from this object.
    child.SetParent(this, false);
    return child;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    if (destroyed || newParent == parent)
        return;
    // Joining a destroyed parent destroys the newcomer too, so `AddChild` on a destroyed object
    // returns a destroyed child.
    if (newParent && newParent->destroyed) {
        Destroy();
        return;
    }
    if (newParent && newParent->IsWithin(*this))
        throw std::logic_error(PathName() + " cannot be put below itself.");

    LeaveParent();
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
        keptAcrossLoads = false;
    }
    SetParentTransform(parent, keepWorldPose);
    UpdateActive();
}

void SceneObject::LeaveParent() {
    // `parent` itself keeps its value: `SetSiblingIndex` goes on using it, and a destroyed object
    // can still give its path.
    if (parent)
        std::erase(parent->children, this);
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    if (!parent || destroyed)
        return;
    LeaveParent();
    std::vector<SceneObject*>& siblings = parent->children;
    // The index counts the siblings without this object. With A, B and C, moving A to 1 gives B,
    // A, C; moving it to 5 is cut to 2 and gives B, C, A.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (parent && parent->IsWithin(ancestor));
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (SceneObject* child : children)
        if (SceneObject* found = child->name == childName ? child : child->FindChild(childName))
            return found;
    return nullptr;
}

void SceneObject::Send(std::string_view message, SceneObject* argument) {
    for (Component* component : GetAll<Component>())
        for (const Component::Receiver& receiver : std::vector(component->receivers))
            if (active && !component->destroyed && receiver.message == message)
                component->Guarded([&] { receiver.handler(argument); });
}

void SceneObject::OnMoved() {
    for (SceneObject* child : children)
        child->Invalidate();
    moved();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *components.emplace_back(std::move(component));
    // Set before `Register`, which may awaken the component within this call. On a destroyed
    // object the component is ended at once and never registered.
    attached.object = this;
    if (destroyed)
        Component::End({&attached});
    else
        scene.Register(attached);
}

void SceneObject::Detach(Component& component) {
    const auto owner = std::ranges::find(components, &component, &std::unique_ptr<Component>::get);
    // The component must belong to this object, as the search result is used unchecked. It is
    // handed over, not freed, because its own code may still be on the stack.
    scene.destroyedComponents.push_back(std::move(*owner));
    components.erase(owner);
}

} // namespace drennholt
