/*
 * Owns the objects by rising id and takes their components through creation, start, per-frame
 * calls and release. New components gather in `beingWired` until the outermost `Wire` returns, and
 * `Awaken` then runs on the batch; `StartComponents` later enters the live ones in the call lists.
 * Destroyed objects and components move to separate lists, where their memory lasts until
 * `FreeDestroyed`. Callbacks may add or destroy things at nearly every step, so loops test each
 * `Ref` anew or walk a list that was taken out or copied.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace drennholt {

SceneObject& Scene::Create(std::string name, Vec3 position) {
    const std::uint64_t id = nextId++;
    // Plain `new`, since the constructor is private and `std::make_unique` could not reach it.
    SceneObject& object = *objects.emplace(id, new SceneObject(*this, id, std::move(name))).first->second;
    object.SetLocalPosition(position);
    return object;
}

SceneObject& Scene::Instantiate(const Template& recipe, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject* object = nullptr;
    // Inside `Wire`, so the rotation and the whole recipe are in place before any component
    // awakens, and a recipe that throws leaves no half-built object.
    Wire([&] {
        object = parent ? &parent->AddChild(recipe.name, position) : &Create(recipe.name, position);
        object->SetLocalRotation(rotation);
        recipe.wire(*object);
    });
    return *object;
}

void Scene::Wire(const std::function<void()>& wiring) {
    const std::uint64_t firstObject = nextId;
    const std::size_t firstComponent = beingWired.size();
    ++wiringDepth;
    try {
        wiring();
    } catch (...) {
        // The depth drops only after this, so a component added meanwhile is held back too and
        // abandoned with the rest.
        AbandonWiring(firstObject, firstComponent);
        --wiringDepth;
        throw;
    }
    if (--wiringDepth > 0)
        return;

    // Taken out first: the depth is 0 again, so a component added by a callback below forms a
    // batch of its own and must not touch this one.
    const std::vector<Ref<Component>> batch = std::exchange(beingWired, {});
    for (const Ref<Component>& component : batch)
        if (component)
            component->wired = true;
    Awaken(batch);
}

void Scene::AbandonWiring(std::uint64_t firstObject, std::size_t firstComponent) {
    // Ids only rise, so the newest objects sit at the end of the map, and `Destroy` removes them
    // from it. If wiring began at id 7 and made 7, 8 and 9, then 9 goes first. Components added to
    // older objects are left for the second loop.
    while (!objects.empty() && objects.rbegin()->first >= firstObject)
        objects.rbegin()->second->Destroy();
    for (std::size_t index = firstComponent; index < beingWired.size(); ++index)
        if (beingWired[index])
            beingWired[index]->Destroy();
    beingWired.resize(firstComponent);
}

void Scene::Register(Component& component) {
    components.emplace_back(component);
    for (auto& [type, index] : typeIndices)
        index.Offer(component);
    // Outside any wiring this is a batch of one and awakens at once; inside one it only joins the
    // outer batch.
    Wire([&] { beingWired.emplace_back(component); });
}

void Scene::Awaken(const std::vector<Ref<Component>>& batch) {
    // The `Ref` is tested in both passes, since a callback may destroy a component that comes
    // later in the batch.
    for (const Ref<Component>& component : batch)
        if (component)
            component->Create();
    for (const Ref<Component>& component : batch)
        if (component)
            component->UpdateLive();
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& [id, object] : objects)
        if (!object->parent)
            roots.push_back(object.get());
    return roots;
}

SceneObject* Scene::FindTagged(std::string_view tag) const {
    if (const auto group = tagged.find(tag); group != tagged.end())
        for (const auto& [id, object] : group->second)
            if (object->active)
                return object;
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllTagged(std::string_view tag) const {
    std::vector<SceneObject*> all;
    if (const auto group = tagged.find(tag); group != tagged.end())
        for (const auto& [id, object] : group->second)
            if (object->active)
                all.push_back(object);
    return all;
}

void Scene::Retag(SceneObject& object, const std::string& newTag) {
    // The old tag is read from the object, so callers change `tag` only afterwards. Untagged
    // objects have no group.
    if (!object.tag.empty())
        tagged[object.tag].erase(object.id);
    if (!newTag.empty())
        tagged[newTag][object.id] = &object;
}

void Scene::TypeIndex::Offer(Component& component) {
    // The cast may shift the address, as with an interface that is a second base, so its result is
    // kept and must be cast back to that same type only.
    if (void* asType = cast(&component))
        entries.push_back({component, asType});
}

const std::vector<Scene::TypeIndex::Entry>& Scene::IndexOf(std::type_index type, TypeIndex::Cast cast) {
    const auto [entry, isNew] = typeIndices.try_emplace(type, TypeIndex{cast});
    TypeIndex& index = entry->second;
    if (isNew)
        for (const Ref<Component>& component : components)
            if (component)
                index.Offer(*component);
    return index.entries;
}

void Scene::StartComponents() {
    // An `OnStart` may queue more components, so this repeats until a round adds none. One that is
    // not live leaves the queue unstarted.
    while (!awaitingStart.empty()) {
        for (const Ref<Component>& waiting : std::exchange(awaitingStart, {})) {
            Component* component = waiting.Get();
            if (!component)
                continue;
            component->awaitingStart = false;
            if (!component->live)
                continue;
            component->started = true;
            for (auto& list : callLists)
                list.push_back(waiting);
            component->Guarded([component] { component->OnStart(); });
        }
    }
}

void Scene::CallComponents(Component::Call call, void (Component::*method)()) {
    // Only StartComponents adds to the list, so no callback can disturb this walk.
    std::vector<Ref<Component>>& list = callLists[call];
    for (const Ref<Component>& listed : list)
        if (Component* component = listed.Get(); component && component->live)
            component->Guarded([&] { (component->*method)(); });
    // A component that is merely not live keeps its place in the list, unless it has declined this
    // call.
    std::erase_if(list, [call](const Ref<Component>& listed) { return !listed || listed->Declined(call); });
}

void Scene::CallLiveComponents(const std::function<void(Component&)>& callback) {
    for (const Ref<Component>& listed : std::vector(components))
        if (Component* component = listed.Get(); component && component->live)
            component->Guarded([&] { callback(*component); });
}

void Scene::ResumeRoutines(const Clock& clock, bool afterPhysics) {
    // Routines started from here on have only just run to their first wait.
    const std::size_t count = routines.size();
    for (std::size_t index = 0; index < count; ++index) {
        // Refers to the shared thread, not to the vector's element, so it stays good when a
        // resumed routine starts another and `routines` grows.
        detail::RoutineThread& thread = *routines[index].thread;
        if (thread.MayBeDue(clock, afterPhysics))
            routines[index].owner->Guarded([&] { thread.Resume(); });
    }
    std::erase_if(routines, [](const RunningRoutine& routine) { return routine.thread->ended; });
}

void Scene::Bury(SceneObject& object) {
    Retag(object, "");
    destroyedObjects.push_back(std::move(objects.extract(object.id).mapped()));
}

void Scene::FreeDestroyed() {
    if (destroyedObjects.empty() && destroyedComponents.empty())
        return;
    // Taken out first, since a destructor may destroy something more.
    const auto freedObjects = std::exchange(destroyedObjects, {});
    const auto freedComponents = std::exchange(destroyedComponents, {});

    // The empty entries go before the memory does: both locals are released when the function
    // returns.
    std::erase_if(components, [](const Ref<Component>& component) { return !component; });
    for (auto& [type, index] : typeIndices)
        std::erase_if(index.entries, [](const TypeIndex::Entry& entry) { return !entry.component; });
}

void Scene::DestroyRoots(bool keptOnesToo) {
    // An OnDestroy may leave something new behind, but must not keep us here for ever.
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::vector<SceneObject*> roots = Roots();
        // Newest first: what came later may still need what came before.
        std::ranges::reverse(roots);
        // A root may already have been destroyed by an earlier one's callbacks. Its memory is
        // still there, and a second `Destroy` returns at once.
        for (SceneObject* root : roots)
            if (keptOnesToo || !root->keptAcrossLoads)
                root->Destroy();
    }
}

} // namespace drennholt
