/*
 * Follows the room from scene to scene. `BeginLoad` drops the old objects and starts a load,
 * `FinishLoadIfDone` lists the new scene's objects as unclaimed, and then the master spawns them
 * in `PopulateIfDue`, while other peers hand them out through `Claim` and destroy the rest in
 * `DropUnclaimed`.
 */
#include "net/session/RoomScene.h"

#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/RoomSession.h"

#include <algorithm>

namespace drennholt {

namespace {

bool SceneExists(int buildIndex) {
    return buildIndex >= 0 && buildIndex < Scenes().Count();
}

} // namespace

Operation<bool> RoomScene::Request(int buildIndex) {
    if (!SceneExists(buildIndex))
        LogError("There is no scene with build index {}.", buildIndex);
    if (!SceneExists(buildIndex) || !session.IsMaster() || IsBusy())
        return Operation<bool>::Completed(false);
    session.Post(protocol::LoadScene{buildIndex});
    return request.emplace();
}

void RoomScene::BeginLoad(int buildIndex) {
    unclaimed.clear();
    session.replicator.AbandonAll();
    session.Post(protocol::SceneSeen{});
    // Abandoning may run game code that ends the session; a load started after that would escape
    // `Cancel`.
    if (session.HasEnded())
        return;
    Require(SceneExists(buildIndex), "a load of no scene");
    load = Scenes().Load(buildIndex);
    Announce(session.Runner().sceneLoadStarted);
}

void RoomScene::FinishLoadIfDone() {
    if (!load || !load->IsDone())
        return;
    // Empties `load` first, so listeners below find the scene no longer loading and may request
    // another.
    const bool loaded = !std::exchange(load, std::nullopt)->Failed();
    Enlist();
    Answer(loaded);
    Announce(session.Runner().sceneLoadDone);
}

void RoomScene::Cancel() {
    load.reset();
    unclaimed.clear();
    Answer(false);
}

void RoomScene::Answer(bool loaded) {
    if (request)
        std::exchange(request, std::nullopt)->Complete(loaded);
}

void RoomScene::Enlist() {
    for (NetworkObject* object : World().FindAll<NetworkObject>(Inactive::Include)) {
        if (std::exchange(object->enlisted, true))
            continue;
        // Namesakes are told apart by their order.
        std::uint32_t kind = NetworkTemplates::KindOf(object->Object().PathName());
        // Two objects whose path gives 40 become 40 and 41. Peers agree on this only if they find
        // the objects in the same order.
        while (std::ranges::count(unclaimed, kind, &Unclaimed::kind) > 0)
            ++kind;
        unclaimed.push_back({kind, object});
    }
}

void RoomScene::PopulateIfDue() {
    if (unclaimed.empty() || !session.IsMaster() || IsLoading())
        return;
    for (const auto& [kind, object] : std::exchange(unclaimed, {}))
        if (const Ref<Replica> replica = object ? session.replicator.SpawnInScene(*object, kind) : nullptr)
            session.Defer(*replica, &Replica::RunSpawnHooks);
    // Comes after the spawns, since it makes other peers destroy what is still unclaimed.
    session.Post(protocol::ScenePopulated{});
}

SceneObject* RoomScene::Claim(std::uint32_t kind) {
    const auto found = std::ranges::find(unclaimed, kind, &Unclaimed::kind);
    if (found == unclaimed.end())
        return nullptr;
    // Copied out, as erasing invalidates `found`. The entry goes even if its object is already
    // destroyed.
    const Ref<NetworkObject> object = found->object;
    unclaimed.erase(found);
    return object ? &object->Object() : nullptr;
}

void RoomScene::DropUnclaimed() {
    for (const auto& [kind, object] : std::exchange(unclaimed, {}))
        if (object)
            object->Object().Destroy();
}

} // namespace drennholt
