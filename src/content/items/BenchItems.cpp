#include "content/items/BenchItems.h"

#include "game/items/ItemObject.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

struct Exhibit {
    std::string_view itemCode;
    Vec3 position;
    float yaw;
};

constexpr float kBenchTop = 0.925f;
// What the eyes must hit stands above a thing, so on the bench the things keep apart and the tall ones sit
// nowhere in front of the flat ones: looking at one never picks up its neighbour. The radio's aerial is too
// tall for the bench.
constexpr std::array kExhibits{
    Exhibit{"Flashlight", {-2.45f, kBenchTop, 0.45f}, 150},
    Exhibit{"WalkieTalkie", {-2.9f, kBenchTop, -0.7f}, 105},
    Exhibit{"Almond", {-2.9f, kBenchTop, 1.0f}, 100},
    Exhibit{"GoldPiece", {-2.95f, kBenchTop, 0.0f}, 70},
    Exhibit{"MusicRadio", {-1.9f, 0, -1.2f}, 115},
    Exhibit{"BaseballBat", {-1.7f, 0, 0.2f}, 20},
    Exhibit{"TV", {-2.6f, 0, -1.5f}, 125},
};

class BenchItems : public NetworkBehaviour {
    void OnSpawned() override {
        if (!HasStateAuthority())
            return;
        for (const auto& [itemCode, position, yaw] : kExhibits)
            if (const auto spawned =
                    Runner()->Spawn(*Item::Find(itemCode)->Prefab(), position, Euler(0, yaw, 0)))
                spawned->Object().Get<ItemObject>()->itemInLab = true;
    }
};

} // namespace

void LayOutBenchItems(Scene& scene) {
    SceneObject& object = scene.Create("BenchItems");
    object.Add<NetworkObject>();
    object.Add<BenchItems>();
}

} // namespace drennholt
