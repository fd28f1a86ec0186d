#include "content/enemies/EnemyTemplates.h"

#include "engine/model/Model.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemies/AutoDespawn.h"
#include "game/enemies/EnemyLocator.h"
#include "game/enemies/MineAI.h"
#include "game/enemies/PartyBalloon.h"
#include "game/enemies/PartygoerAI.h"
#include "game/player/Layers.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkAnimator.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"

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


// The partygoer and its balloons.

constexpr std::string_view kPartygoerCode = "Partygoer";
/// Enough to see a player across a room, or down a short corridor.
constexpr float kPartygoerSight = 14;
constexpr int kPartygoerDamage = 30;
/// A balloon pops for whoever walks into its string or its weight, not only its head.
constexpr Vec3 kBalloonSize{0.5f, 1.8f, 0.5f};

void WireBalloon(SceneObject& balloon) {
    balloon.SetLayer(kEnemyLayer);
    balloon.Add<NetworkObject>();
    AddModel(balloon, "party-balloon");
    balloon.Add<BoxCollider>(kBalloonSize, kUp * (kBalloonSize.y / 2)).SetTrigger(true);
    AudioSource& pop = balloon.Add<AudioSource>(SoundSettings{.nearDistance = 3, .range = 30});
    pop.clip = AudioClip::Load("balloon_pop");
    balloon.Add<PartyBalloon>().explodeSound = pop;
}

void WirePartygoer(SceneObject& root) {
    root.SetTag("Enemy");
    root.SetLayer(kEnemyLayer);
    root.Add<NetworkObject>();
    root.Add<NetworkTransform>();
    root.Add<NavAgent>();
    root.Add<EnemyLocator>(std::string(kPartygoerCode));
    root.Add<CapsuleCollider>(0.35f, 1.8f, kUp * 0.9f);
    AddModel(root, "enemy-partygoer");
    root.Add<NetworkAnimator>(*root.GetInChildren<Animator>());
    root.Add<AudioSource>(SoundSettings{.nearDistance = 4, .range = 30});

    SceneObject& eyes = root.AddChild("Eyes", kUp * 1.6f);
    auto& sensor = eyes.Add<LineOfSightSensor>(kPartygoerSight, kPlayerLayer);
    SceneObject& steps = root.AddChild("Steps");
    AudioSource& movement = steps.Add<AudioSource>(SoundSettings{.volume = 0.7f, .nearDistance = 3, .range = 25});

    SceneObject& attack = root.AddChild("Attack", {0, 1, 0.8f});
    attack.SetLayer(kEnemyLayer);
    attack.Add<BoxCollider>(Vec3(1.2f, 1.6f, 1.4f)).SetTrigger(true);
    attack.Add<PlayerDamageSystem>();

    PartygoerAI& ai = root.Add<PartygoerAI>();
    ai.attackCollider = attack;
    ai.sensor = sensor;
    ai.movementAudioSource = movement;
    ai.balloonPrefab = FindTemplate(kPartyBalloonTemplate);
    ai.waveClip = AudioClip::Load("partygoer_wave");
    ai.attackClip = AudioClip::Load("partygoer_attack");
    ai.walkClip = AudioClip::Load("partygoer_walk");
    ai.chaseClip = AudioClip::Load("partygoer_chase");
    ai.SetAttackDamage(kPartygoerDamage, kPartygoerCode);
}

} // namespace

void AddEnemyTemplates() {
    NetworkTemplates& templates = Service<NetworkTemplates>();
    templates.Add({std::string(kExplosionTemplate), WireExplosion});
    templates.Add({std::string(kMineTemplate), WireMine});
    templates.Add({std::string(kPartyBalloonTemplate), WireBalloon});
    templates.Add({std::string(kPartygoerTemplate), WirePartygoer});
}

void WireEnemyKinds(SpawnManager& spawner) {
    spawner.minePrefab = kMineTemplate;
    // A kind whose template is still to come is left out, so that the director never draws it.
    for (const auto& [name, kind] : EnemySettings::LoadAll())
        if (FindTemplate(kind.enemyPrefab))
            spawner.enemyKinds.emplace(name, kind);
}

} // namespace drennholt
