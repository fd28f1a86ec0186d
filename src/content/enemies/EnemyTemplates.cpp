#include "content/enemies/EnemyTemplates.h"

#include "engine/model/Model.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemies/AutoDespawn.h"
#include "game/enemies/EnemyLocator.h"
#include "game/enemies/MineAI.h"
#include "game/player/Layers.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkTemplates.h"

namespace drennholt {

namespace {

constexpr std::string_view kMineCode = "Mine";
/// Long enough for the smoke to thin.
constexpr float kExplosionSeconds = 4;
/// A boot on the plate, and a little around it, counts as stepping on it.
constexpr Vec3 kPlateSize{0.6f, 0.35f, 0.6f};

const Template* FindTemplate(std::string_view name) {
    return Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(name));
}

void WireExplosion(SceneObject& blast) {
    blast.Add<NetworkObject>();
    blast.Add<AutoDespawn>().despawnTime = kExplosionSeconds;
    for (const std::string_view effect : {"explosion", "sparks", "smoke"})
        blast.AddChild(std::string(effect), kUp * 0.2f).Add<ParticleEmitter>(ParticleEffect::Load(effect));
    // What comes down after the blast, heard all through the halls.
    AudioSource& after =
        blast.Add<AudioSource>(SoundSettings{.volume = 0.8f, .nearDistance = 4, .range = 45});
    after.clip = AudioClip::Load("explosion");
    after.playOnEnable = true;
}

void WireMine(SceneObject& mine) {
    mine.SetLayer(kEnemyLayer);
    mine.Add<NetworkObject>();
    mine.Add<EnemyLocator>(std::string(kMineCode));
    AddModel(mine, "mine");
    BoxCollider& plate = mine.Add<BoxCollider>(kPlateSize, kUp * (kPlateSize.y / 2));
    plate.SetTrigger(true);
    mine.Add<AudioSource>(SoundSettings{.nearDistance = 3, .range = 60});

    MineAI& ai = mine.Add<MineAI>();
    ai.minePress = AudioClip::Load("mine_press");
    ai.mineDetonate = AudioClip::Load("mine_detonate");
    ai.explosionPrefab = FindTemplate(kExplosionTemplate);
}

} // namespace

void AddEnemyTemplates() {
    NetworkTemplates& templates = Service<NetworkTemplates>();
    templates.Add({std::string(kExplosionTemplate), WireExplosion});
    templates.Add({std::string(kMineTemplate), WireMine});
}

void WireEnemyKinds(SpawnManager& spawner) {
    spawner.minePrefab = kMineTemplate;
    // A kind whose template is still to come is left out, so that the director never draws it.
    for (const auto& [name, kind] : EnemySettings::LoadAll())
        if (FindTemplate(kind.enemyPrefab))
            spawner.enemyKinds.emplace(name, kind);
}

} // namespace drennholt
