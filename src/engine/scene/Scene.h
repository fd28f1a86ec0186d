#pragma once

#include "engine/scene/SceneObject.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace drennholt {

/// A recipe for an object: `wire` is given a bare one and adds its components and children.
struct Template {
    std::string name;
    std::function<void(SceneObject&)> wire;
};

/// Everything that exists on one device: the loaded scene's objects and those kept across loads.
/// Searches see active objects only, in the order of their creation.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;

    SceneObject& Create(std::string name, Vec3 position = {});

    /// The pose is local when there is a parent, and is set before the template is wired.
    SceneObject& Instantiate(const Template& recipe, Vec3 position = {}, Quat rotation = kNoRotation,
                             SceneObject* parent = nullptr);

    /// Holds back the components added inside `wiring` until it has returned. Then all their `OnCreate` run,
    /// and then all their `OnEnable`. If it throws, the objects that it made are destroyed unborn.
    void Wire(const std::function<void()>& wiring);

    std::vector<SceneObject*> Roots() const;
    std::size_t ObjectCount() const { return objects.size(); }
    std::size_t ComponentCount() const { return components.size(); }
    /// Those started and not yet ended.
    std::size_t RoutineCount() const { return routines.size(); }

    SceneObject* FindTagged(std::string_view tag) const;
    std::vector<SceneObject*> FindAllTagged(std::string_view tag) const;

    /// `T` is a component class, a base of one, or an interface.
    template <class T>
    T* Find(Inactive inactive = Inactive::Skip) {
        for (const TypeIndex::Entry& entry : IndexOf<T>())
            if (entry.IsFound(inactive))
                return static_cast<T*>(entry.asType);
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) {
        std::vector<T*> all;
        for (const TypeIndex::Entry& entry : IndexOf<T>())
            if (entry.IsFound(inactive))
                all.push_back(static_cast<T*>(entry.asType));
        return all;
    }

private:
    friend class Component;
    friend class Device;
    friend class SceneLoader;
    friend class SceneObject;

    /// The components of one type, kept from the first time that somebody searches for it.
    struct TypeIndex {
        using Cast = void* (*)(Component*);

        struct Entry {
            Ref<Component> component;
            void* asType;

            bool IsFound(Inactive inactive) const {
                return component && (inactive == Inactive::Include || component->Object().IsActive());
            }
        };

        void Offer(Component& component);

        Cast cast;
        std::vector<Entry> entries;
    };

    struct RunningRoutine {
        /// A routine ends no later than its owner does.
        Component* owner;
        std::shared_ptr<detail::RoutineThread> thread;
    };

    template <class T>
    const std::vector<TypeIndex::Entry>& IndexOf() {
        return IndexOf(typeid(T), [](Component* component) -> void* { return dynamic_cast<T*>(component); });
    }
    const std::vector<TypeIndex::Entry>& IndexOf(std::type_index type, TypeIndex::Cast cast);

    void Register(Component& component);
    static void Awaken(const std::vector<Ref<Component>>& batch);
    void Retag(SceneObject& object, const std::string& newTag);
    void AbandonWiring(std::uint64_t firstObject, std::size_t firstComponent);
    void Bury(SceneObject& object);

    void StartComponents();
    void CallComponents(Component::Call call, void (Component::*method)());
    void CallLiveComponents(const std::function<void(Component&)>& callback);
    void ResumeRoutines(const Clock& clock, bool afterPhysics);
    void FreeDestroyed();
    void DestroyUnkept() { DestroyRoots(false); }
    void DestroyAll() { DestroyRoots(true); }
    void DestroyRoots(bool keptOnesToo);

    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<SceneObject>> objects;
    std::vector<Ref<Component>> components;
    std::map<std::string, std::map<std::uint64_t, SceneObject*>, std::less<>> tagged;
    std::unordered_map<std::type_index, TypeIndex> typeIndices;

    int wiringDepth = 0;
    std::vector<Ref<Component>> beingWired;
    std::vector<Ref<Component>> awaitingStart;
    std::array<std::vector<Ref<Component>>, Component::kCallCount> callLists;
    std::vector<RunningRoutine> routines;

    std::vector<std::unique_ptr<SceneObject>> destroyedObjects;
    std::vector<std::unique_ptr<Component>> destroyedComponents;
};

} // namespace drennholt
