/*
 * Builds the toy templates and scenes that each device installs, and the helpers through which
 * tests spawn, change and read toys on a chosen peer.
 */
#include "net/support/ToyGame.h"

namespace drennholt {

namespace {

void MakeToy(SceneObject& object, Ownership ownership = Ownership::Shared) {
    object.Add<NetworkObject>(ownership);
    object.Add<Toy>();
    object.Add<NetworkTransform>();
}

} // namespace

const Template& Crate() {
    // One static instance gives the template a fixed address. `ToyTest::Spawn` recognises the
    // avatar by that address, so a copy of it would be spawned for nobody.
    static const Template recipe{"Crate", [](SceneObject& root) { MakeToy(root); }};
    return recipe;
}

const Template& Avatar() {
    static const Template recipe{"Avatar", [](SceneObject& root) {
                                     MakeToy(root, Ownership::Personal);
                                     root.AddChild("Torch", kUp).Add<NetworkTransform>();
                                 }};
    return recipe;
}

void InstallToys() {
    Service<NetworkTemplates>().Add(Crate());
    Service<NetworkTemplates>().Add(Avatar());
    // The order of these two calls has to match `kYardScene`, 0, and `kEmptyScene`, 1.
    Scenes().Add({"Yard", [](Scene& scene) {
                      for (const char* name : {"Gate", "Lamp", "Lamp"})
                          MakeToy(scene.Create(name));
                  }});
    Scenes().Add({"Empty", [](Scene& /*scene*/) {}});
}

NetworkId ToyTest::Spawn(TestPeer& peer, const Template& recipe, Vec3 position) {
    return peer.Do([&] {
        const PlayerId player = &recipe == &Avatar() ? peer.runner->LocalPlayer() : kNoPlayer;
        const Ref<NetworkObject> object = peer.runner->Spawn(recipe, position, kNoRotation, player);
        if (player != kNoPlayer)
            peer.runner->SetPlayerObject(*object);
        // The id is what tests keep, as it finds the same object's copy on any peer.
        return object->Id();
    });
}

void ToyTest::With(TestPeer& peer, NetworkId id, const std::function<void(Toy&)>& action) {
    peer.Do([&] { action(*peer.Find<Toy>(id)); });
}

std::vector<std::string> ToyTest::TakeJournal(TestPeer& peer) {
    // The journal is left empty, so the next call returns only what was noted since.
    return std::exchange(peer.Get<Journal>().lines, {});
}

void ToyTest::SettleAndForget() {
    Settle();
    for (const auto& peer : peers)
        TakeJournal(*peer);
}

} // namespace drennholt
