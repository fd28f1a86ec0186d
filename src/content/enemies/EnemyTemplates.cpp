#include "content/enemies/EnemyTemplates.h"

#include "engine/model/Model.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemies/AutoDespawn.h"
#include "game/enemies/EnemyLocator.h"
#include "game/enemies/MineAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/Layers.h"
#include "game/player/PlayerDamageSystem.h"
#include "game/run/SpawnManager.h"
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

constexpr std::string_view kSmilerCode = "Smiler";
/// What touching it in a chase does: nobody lives through it.
constexpr int kSmilerDamage = 500;

void WireSmiler(SceneObject& smiler) {
    smiler.SetTag("Enemy");
    smiler.SetLayer(kEnemyLayer);
    smiler.Add<NetworkObject>();
    smiler.Add<NetworkTransform>();
    smiler.Add<EnemyLocator>(std::string(kSmilerCode));
    NavAgent& agent = smiler.Add<NavAgent>();
    agent.speed = 5.25f;
    AddModel(smiler, "enemy-smiler");
    // The player's eyes see it by this; it is solid only where it is shown.
    CapsuleCollider& body = smiler.Add<CapsuleCollider>(0.3f, 1.8f, kUp * 0.9f);
    SceneObject& fog = smiler.AddChild("Shade", kUp * 0.6f);
    fog.Add<ParticleEmitter>(ParticleEffect::Load("smiler-shade"));
    SceneObject& kill = smiler.AddChild("KillCollider", kUp * 0.9f);
    kill.SetLayer(kEnemyLayer);
    CapsuleCollider& touch = kill.Add<CapsuleCollider>(0.45f, 1.8f);
    touch.SetTrigger(true);
    PlayerDamageSystem& damage = kill.Add<PlayerDamageSystem>();
    damage.damageValue = kSmilerDamage;
    damage.setDetail = true;
    damage.detailToAdd = "SmilerDeath";
    // Breathing close by, so only the one it stares at hears it; the stinger comes from everywhere at once.
    AudioSource& breath =
        smiler.Add<AudioSource>(SoundSettings{.volume = 0.9f, .nearDistance = 3, .range = 25});
    AudioSource& stinger = smiler.Add<AudioSource>(SoundSettings{.positional = false});

    SmilerAI& ai = smiler.Add<SmilerAI>();
    ai.bodyCollider = body;
    ai.fogObject = fog;
    ai.killCollider = touch;
    ai.smilerAudioSource = breath;
    ai.seenAudioSource = stinger;
    ai.smilerBreathingSound = AudioClip::Load("smiler_breathing");
    ai.smilerSeenSound = AudioClip::Load("smiler_seen");
}

} // namespace

void AddEnemyTemplates() {
    NetworkTemplates& templates = Service<NetworkTemplates>();
    templates.Add({std::string(kExplosionTemplate), WireExplosion});
    templates.Add({std::string(kMineTemplate), WireMine});
    templates.Add({"SmilerAI", WireSmiler});
}

void WireEnemyKinds(SpawnManager& spawner) {
    spawner.minePrefab = kMineTemplate;
    // A kind whose template is still to come is left out, so that the director never draws it.
    for (const auto& [name, kind] : EnemySettings::LoadAll())
        if (FindTemplate(kind.enemyPrefab))
            spawner.enemyKinds.emplace(name, kind);
}

} // namespace drennholt
