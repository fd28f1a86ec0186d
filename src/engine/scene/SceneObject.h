#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

class Scene;

/// Whether a search also sees inactive objects.
enum class Inactive { Skip, Include };

/// A named place in the scene's tree that carries components. The scene owns it.
class SceneObject final : public Referable, public Transform {
public:
    /// Rises with every object that the device creates.
    std::uint64_t Id() const { return id; }
    /// "Lab/Portal/Lever"
    std::string PathName() const;

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value);
    Layer GetLayer() const { return layer; }
    void SetLayer(Layer value) { layer = value; }

    /// Active itself, and so is everything above it.
    bool IsActive() const { return active; }
    bool IsActiveSelf() const { return activeSelf; }
    void SetActive(bool value);

    /// Disables and destroys everything on and below this object, at once: `OnDisable` and `OnDestroy` run
    /// inside the call, and afterwards every `Ref` is empty and no search finds it. The memory stays until
    /// the frame's end, so the callers on the stack may finish what they are doing.
    void Destroy();
    void DestroyChildren();
    bool IsDestroyed() const { return destroyed; }
    /// The object leaves its parent, if it has one, and survives scene loads with all below it.
    void KeepAcrossLoads();

    SceneObject* Parent() const { return parent; }
    SceneObject& Root();
    /// Good until a child is added, moved or destroyed.
    std::span<SceneObject* const> Children() const { return children; }
    /// A new child at this object's place and on its layer.
    SceneObject& AddChild(std::string childName, Vec3 localPosition = {});
    /// None makes it a root. Throws if that would put the object below itself.
    void SetParent(SceneObject* newParent, bool keepWorldPose = true);
    void SetSiblingIndex(std::size_t index);
    /// True for `ancestor` itself as well.
    bool IsWithin(const SceneObject& ancestor) const;
    /// The first object of that name anywhere below, depth first, active or not.
    SceneObject* FindChild(std::string_view childName) const;

    /// Outside a template or a scene's wiring, `OnCreate` and `OnEnable` run before this returns.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    // `T` is a component class, a base of one, or an interface. Searches start with this object.

    template <class T>
    T* Get() const {
        for (const auto& component : components)
            if (T* found = dynamic_cast<T*>(component.get()))
                return found;
        return nullptr;
    }

    template <class T>
    T& GetOrAdd() {
        T* found = Get<T>();
        return found ? *found : Add<T>();
    }

    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> all;
        Collect(all);
        return all;
    }

    template <class T>
    T* GetInParents() const {
        T* found = Get<T>();
        return found || !parent ? found : parent->GetInParents<T>();
    }

    template <class T>
    T* GetInChildren(Inactive inactive = Inactive::Skip) const {
        T* found = Get<T>();
        for (const SceneObject* child : children)
            if (!found && child->IsSearched(inactive))
                found = child->GetInChildren<T>(inactive);
        return found;
    }

    template <class T>
    std::vector<T*> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> all;
        CollectBelow(all, inactive);
        return all;
    }

    /// Calls each component of this object that receives the message. Nobody has to; an inactive object
    /// hears nothing.
    void Send(std::string_view message, SceneObject* argument = nullptr);

    std::string name;

    /// The world pose has changed, for the first time since it was last read. A handler only takes note: it
    /// neither reads poses nor changes the scene.
    Signal<> moved;

private:
    friend class Scene;
    friend class Component;

    SceneObject(Scene& scene, std::uint64_t id, std::string name);

    void OnMoved() override;
    void Attach(std::unique_ptr<Component> component);
    void Detach(Component& component);
    void LeaveParent();
    void UpdateActive();
    void UpdateActiveFlags(std::vector<Ref<Component>>& affected);
    void MarkDestroyed(std::vector<SceneObject*>& objects);

    bool IsSearched(Inactive inactive) const { return activeSelf || inactive == Inactive::Include; }

    template <class T>
    void Collect(std::vector<T*>& all) const {
        for (const auto& component : components)
            if (T* found = dynamic_cast<T*>(component.get()))
                all.push_back(found);
    }

    template <class T>
    void CollectBelow(std::vector<T*>& all, Inactive inactive) const {
        Collect(all);
        for (const SceneObject* child : children)
            if (child->IsSearched(inactive))
                child->CollectBelow(all, inactive);
    }

    Scene& scene;
    std::uint64_t id;
    std::string tag;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    Layer layer = Layer::Default;
    bool activeSelf = true;
    bool active = true;
    bool keptAcrossLoads = false;
    bool destroyed = false;
};

} // namespace drennholt
