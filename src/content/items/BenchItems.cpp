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
constexpr std::array kExhibits{
    Exhibit{"Flashlight", {-2.42f, kBenchTop, -0.22f}, 150},
    Exhibit{"WalkieTalkie", {-2.45f, kBenchTop, 0.3f}, 105},
    Exhibit{"MusicRadio", {-2.92f, kBenchTop, -0.55f}, 115},
    Exhibit{"Almond", {-2.45f, kBenchTop, 1.15f}, 100},
    Exhibit{"GoldPiece", {-2.9f, kBenchTop, 0.15f}, 70},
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
