#include "content/enemies/EnemyTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/model/Model.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemies/AutoDespawn.h"
#include "game/enemies/EnemyLocator.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/MineAI.h"
#include "game/enemies/SCPAI.h"
#include "game/enemies/ScratcherAI.h"
#include "game/player/Layers.h"
#include "game/player/PlayerDamageSystem.h"
#include "game/player/Tags.h"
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

/// What a kind that walks the level shares: the tag and layer of the round's clean-up, its network object,
/// its intel code, its model, a body for the bat and for sight, an agent and an audio source. Its animator's
/// bools reach every peer.
NavAgent& WireWalker(SceneObject& root, std::string_view code, std::string_view model, Vec3 body,
                     const SoundSettings& sound) {
    root.SetTag(kEnemyTag);
    root.SetLayer(kEnemyLayer);
    root.Add<NetworkObject>();
    root.Add<NetworkTransform>();
    root.Add<EnemyLocator>(std::string(code));
    AddModel(root, model);
    if (Animator* animator = root.GetInChildren<Animator>())
        root.Add<NetworkAnimator>(*animator);
    root.Add<BoxCollider>(body, kUp * (body.y / 2));
    root.Add<AudioSource>(sound);
    return root.Add<NavAgent>();
}

/// A child trigger that hurts the player who enters it while it is on.
SceneObject& AddAttackVolume(SceneObject& root, std::string name, Vec3 at, Vec3 size) {
    SceneObject& volume = root.AddChild(std::move(name), at);
    volume.SetLayer(kEnemyLayer);
    volume.Add<BoxCollider>(size).SetTrigger(true);
    volume.Add<PlayerDamageSystem>();
    return volume;
}

constexpr std::string_view kHoundTemplate = "HoundAI";
/// A bite takes a quarter of a fresh employee; it bites again every 1.2 s while they stay in reach.
constexpr int kHoundBite = 25;
/// Its ribs and haunches, for the bat.
constexpr Vec3 kHoundBody{0.45f, 0.9f, 1.2f};
/// The jaws' reach: from its chest to a little past its snout, so that it bites whoever it stopped short of.
constexpr Vec3 kHoundJaws{0.8f, 0.8f, 1.4f};

void WireHound(SceneObject& hound) {
    NavAgent& agent = WireWalker(hound, "Hound", "enemy-hound", kHoundBody, {.nearDistance = 3, .range = 30});
    agent.radius = 0.35f;
    hound.Add<EnemyDamageFlash>();

    // It sees from its head, all round, as far as a hall runs.
    SceneObject& eyes = hound.AddChild("Eyes", kUp * 0.9f + kForward * 0.5f);
    eyes.SetLayer(kEnemyLayer);
    LineOfSightSensor& sensor = eyes.Add<LineOfSightSensor>(25.0f, kPlayerLayer);
    SceneObject& jaws = AddAttackVolume(hound, "Jaws", kUp * 0.6f + kForward * 1.0f, kHoundJaws);

    HoundAI& ai = hound.Add<HoundAI>();
    ai.sensor = sensor;
    ai.attackCollider = jaws;
    ai.SetAttackDamage(kHoundBite, "Hound");
    ai.barkClip = AudioClip::Load("hound_bark");
    ai.runClip = AudioClip::Load("hound_run");
    ai.walkClip = AudioClip::Load("hound_walk");
    ai.idleClip = AudioClip::Load("hound_idle");
    ai.attackClip = AudioClip::Load("hound_attack");
    ai.hitEnemySFX = AudioClip::LoadTakes("hound_hurt");
}

constexpr std::string_view kScratcherTemplate = "ScratcherAI";
/// Its bony frame, a head taller than an employee, for the bat.
constexpr Vec3 kScratcherBody{0.6f, 2.1f, 0.5f};
/// The sweep of its claws ahead of it.
constexpr Vec3 kScratcherClaws{1.2f, 1.2f, 1.5f};

void WireScratcher(SceneObject& scratcher) {
    NavAgent& agent =
        WireWalker(scratcher, "Howler", "enemy-scratcher", kScratcherBody, {.nearDistance = 3, .range = 30});
    agent.angularSpeed = 360;
    agent.acceleration = 20;
    // It stops within reach of its claws, where its prey is still in its sight.
    agent.stoppingDistance = 1.2f;
    scratcher.Add<EnemyDamageFlash>();

    SceneObject& eyes = scratcher.AddChild("Eyes", kUp * 1.8f);
    SceneObject& claws = AddAttackVolume(scratcher, "Claws", kUp * 1.1f + kForward * 0.9f, kScratcherClaws);

    ScratcherAI& ai = scratcher.Add<ScratcherAI>();
    ai.sensesRoot = eyes;
    ai.attackCollider = claws;
    ai.aggroClips = AudioClip::LoadTakes("scratcher_aggro");
    ai.slashWhooshes = AudioClip::LoadTakes("scratcher_slash");
    ai.sharpenLoops = AudioClip::LoadTakes("scratcher_sharpen");
    ai.boneCrackClips = AudioClip::LoadTakes("scratcher_bone_crack");
    ai.tiredBreaths = AudioClip::LoadTakes("scratcher_tired");
    ai.footstepClips = AudioClip::LoadTakes("scratcher_footstep");
}

constexpr std::string_view kStatueTemplate = "SCPAI";
/// Its concrete bulk, which the players' sight rays hit.
constexpr Vec3 kStatueBody{0.6f, 1.9f, 0.45f};
/// Whoever it reaches while it hunts dies at its touch.
constexpr Vec3 kStatueReach{1.1f, 1.8f, 1.1f};

void WireStatue(SceneObject& statue) {
    NavAgent& agent =
        WireWalker(statue, "Faceling", "enemy-statue", kStatueBody, {.nearDistance = 3, .range = 25});
    agent.speed = 6;
    agent.acceleration = 40;
    agent.angularSpeed = 720;

    SceneObject& face = statue.AddChild("Face", kUp * 1.6f);
    SceneObject& reach = AddAttackVolume(statue, "Reach", kUp * (kStatueReach.y / 2), kStatueReach);
    PlayerDamageSystem& kill = *reach.Get<PlayerDamageSystem>();
    kill.instaKill = true;

    SCPAI& ai = statue.Add<SCPAI>();
    ai.raycastLocation = face;
    ai.attackCollider = reach;
    ai.SetAttackDamage(kill.damageValue, "Statue");
    ai.sounds = {AudioClip::Load("statue_move"), AudioClip::Load("statue_stop")};
}

} // namespace

void AddEnemyTemplates() {
    NetworkTemplates& templates = Service<NetworkTemplates>();
    templates.Add({std::string(kExplosionTemplate), WireExplosion});
    templates.Add({std::string(kMineTemplate), WireMine});
    templates.Add({std::string(kHoundTemplate), WireHound});
    templates.Add({std::string(kScratcherTemplate), WireScratcher});
    templates.Add({std::string(kStatueTemplate), WireStatue});
}

void WireEnemyKinds(SpawnManager& spawner) {
    spawner.minePrefab = kMineTemplate;
    // A kind whose template is still to come is left out, so that the director never draws it.
    for (const auto& [name, kind] : EnemySettings::LoadAll())
        if (FindTemplate(kind.enemyPrefab))
            spawner.enemyKinds.emplace(name, kind);
}

} // namespace drennholt
