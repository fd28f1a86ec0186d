#include "content/enemies/EnemyTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/model/Model.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Queries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemies/AutoDespawn.h"
#include "game/enemies/BacteriaAI.h"
#include "game/enemies/BoneThiefAI.h"
#include "game/enemies/CeilingHiderAI.h"
#include "game/enemies/DeathMothAI.h"
#include "game/enemies/EnemyLocator.h"
#include "game/enemies/GooTrigger.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/MineAI.h"
#include "game/enemies/PartyBalloon.h"
#include "game/enemies/PartygoerAI.h"
#include "game/enemies/SCPAI.h"
#include "game/enemies/ScratcherAI.h"
#include "game/enemies/SkinStealerAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/Layers.h"
#include "game/player/PlayerDamageSystem.h"
#include "game/player/Tags.h"
#include "game/run/SpawnDebugENemy.h"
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

/// Eyes on a child, at their height: they see players, and see past other players and enemies.
LineOfSightSensor& AddSight(SceneObject& root, Vec3 eyes, float range) {
    auto& sensor = root.AddChild("Eyes", eyes).Add<LineOfSightSensor>(range, kPlayerLayer);
    sensor.blockingLayers = QueryFilter{}.layers.Without({kPlayerLayer, kEnemyLayer, Layer::Ragdoll});
    return sensor;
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
/// its intel code, its model, an agent and an audio source. Its animator's bools reach every peer. Its body,
/// for the bat and for sight, is its own.
NavAgent& WireWalker(SceneObject& root, std::string_view code, std::string_view model,
                     const SoundSettings& sound) {
    root.SetTag(kEnemyTag);
    root.SetLayer(kEnemyLayer);
    root.Add<NetworkObject>();
    root.Add<NetworkTransform>();
    root.Add<EnemyLocator>(std::string(code));
    AddModel(root, model);
    if (Animator* animator = root.GetInChildren<Animator>())
        root.Add<NetworkAnimator>(*animator);
    root.Add<AudioSource>(sound);
    return root.Add<NavAgent>();
}

/// The same, with a box for its body, standing on the ground.
NavAgent& WireWalker(SceneObject& root, std::string_view code, std::string_view model, Vec3 body,
                     const SoundSettings& sound) {
    root.Add<BoxCollider>(body, kUp * (body.y / 2));
    return WireWalker(root, code, model, sound);
}

/// A child trigger that hurts the player who enters it while it is on.
SceneObject& AddAttackVolume(SceneObject& root, std::string name, Vec3 at, Vec3 size) {
    SceneObject& volume = root.AddChild(std::move(name), at);
    volume.SetLayer(kEnemyLayer);
    volume.Add<BoxCollider>(size).SetTrigger(true);
    volume.Add<PlayerDamageSystem>();
    return volume;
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
    WireWalker(root, kPartygoerCode, "enemy-partygoer", {.nearDistance = 4, .range = 30});
    root.Add<CapsuleCollider>(0.35f, 1.8f, kUp * 0.9f);

    LineOfSightSensor& sensor = AddSight(root, kUp * 1.6f, kPartygoerSight);
    SceneObject& steps = root.AddChild("Steps");
    AudioSource& movement =
        steps.Add<AudioSource>(SoundSettings{.volume = 0.7f, .nearDistance = 3, .range = 25});

    SceneObject& attack = AddAttackVolume(root, "Attack", {0, 1, 0.8f}, Vec3(1.2f, 1.6f, 1.4f));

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

// The bone thief.

constexpr std::string_view kBoneThiefCode = "Bonethief";
/// A low thing, seeing along the floor.
constexpr float kBoneThiefSight = 16;
constexpr int kBoneThiefDamage = 20;

void WireBoneThief(SceneObject& root) {
    WireWalker(root, kBoneThiefCode, "enemy-bone-thief", {.nearDistance = 4, .range = 30}).radius = 0.45f;
    root.Add<BoxCollider>(Vec3(0.6f, 0.8f, 1.2f), kUp * 0.45f);

    LineOfSightSensor& sensor = AddSight(root, {0, 0.8f, 0.5f}, kBoneThiefSight);
    SceneObject& attack = AddAttackVolume(root, "Attack", {0, 0.6f, 0.9f}, Vec3(1, 1.2f, 1.2f));

    BoneThiefAI& ai = root.Add<BoneThiefAI>();
    ai.attackCollider = attack;
    ai.sensor = sensor;
    if (SceneObject* face = root.FindChild("Face"))
        ai.faceRenderer = face->Get<MeshRenderer>();
    ai.walkClip = AudioClip::Load("bone_thief_walk");
    ai.runClip = AudioClip::Load("bone_thief_run");
    ai.eatingClip = AudioClip::Load("bone_thief_eating");
    ai.hitWallSFX = {AudioClip::Load("bone_thief_hit_wall")};
    ai.hitEnemySFX = {AudioClip::Load("bone_thief_hurt")};
    ai.SetAttackDamage(kBoneThiefDamage, "BoneThief");
}

// The death moth.

constexpr std::string_view kDeathMothCode = "DeathMoth";
constexpr int kDeathMothDamage = 15;

void WireDeathMoth(SceneObject& root) {
    WireWalker(root, kDeathMothCode, "enemy-death-moth", {.nearDistance = 3, .range = 25}).radius = 0.35f;
    root.Add<SphereCollider>(0.35f, kUp * 0.4f);
    root.Add<EnemyDamageFlash>();

    SceneObject& attack = AddAttackVolume(root, "Attack", {0, 0.4f, 0.5f}, Vec3(0.9f, 0.9f, 1));
    attack.Get<PlayerDamageSystem>()->damageValue = kDeathMothDamage;

    DeathMothAI& ai = root.Add<DeathMothAI>();
    ai.attackCollider = attack;
    ai.eyes = root.AddChild("Eyes", kUp * 0.4f);
    // In the order of `DeathMothAI::Sound`, each cue at its own loudness.
    const std::pair<std::string_view, float> cues[] = {
        {"death_moth_hum", 1},     {"death_moth_wings", 1},   {"death_moth_screech", 0.9f},
        {"death_moth_bite", 0.8f}, {"death_moth_buzz", 0.7f}, {"death_moth_pain", 0.8f},
        {"death_moth_death", 0.9f}};
    for (const auto& [sound, volume] : cues) {
        ai.sounds.push_back(AudioClip::Load(sound));
        ai.soundVolumes.push_back(volume);
    }
}

// The bacteria and its goo.

constexpr std::string_view kBacteriaCode = "Clump";
/// Two strikes and most of a third take a fresh employee.
constexpr int kBacteriaDamage = 40;
/// A blob is a long step across: a boot anywhere on it, and a little around it, stands in it.
constexpr Vec3 kGooSize{1.5f, 0.4f, 1.2f};
/// Its slime, which players walk through rather than into.
constexpr float kBacteriaRadius = 0.3f;
constexpr float kBacteriaHeight = 1.9f;
/// Its arms swing round and in, a long reach ahead.
constexpr Vec3 kBacteriaArms{1.5f, 1.8f, 2};

void WireGoo(SceneObject& goo) {
    goo.SetTag(std::string(GooTrigger::kTag));
    goo.SetLayer(kEnemyLayer);
    goo.Add<NetworkObject>();
    AddModel(goo, "goo");
    goo.Add<BoxCollider>(kGooSize, kUp * (kGooSize.y / 2)).SetTrigger(true);
    goo.AddChild("Bubbles", kUp * 0.03f).Add<ParticleEmitter>(ParticleEffect::Load("goo-bubbles"));
    // Heard before it is seen: a slow, thick bubbling close by.
    goo.Add<AudioSource>(SoundSettings{.volume = 0.7f, .nearDistance = 1.5f, .range = 12})
        .PlayWhileEnabled(AudioClip::Load("goo_bubble"));
    goo.Add<GooTrigger>();
}

void WireBacteria(SceneObject& root) {
    NavAgent& agent = WireWalker(root, kBacteriaCode, "enemy-bacteria", {.nearDistance = 3, .range = 30});
    agent.speed = 3;
    agent.radius = 0.35f;
    agent.acceleration = 24;
    agent.angularSpeed = 360;
    root.Add<CapsuleCollider>(kBacteriaRadius, kBacteriaHeight, kUp * (kBacteriaHeight / 2)).SetTrigger(true);

    SceneObject& arms = AddAttackVolume(
        root, "Arms", kUp * (kBacteriaArms.y / 2) + kForward * (kBacteriaArms.z / 2), kBacteriaArms);

    BacteriaAI& ai = root.Add<BacteriaAI>();
    ai.attackCollider = arms;
    ai.SetAttackDamage(kBacteriaDamage, "Bacteria");
    ai.gooPrefabs = {FindTemplate(kGooTemplate)};
    ai.hideClip = AudioClip::Load("bacteria_hide");
    ai.unHideClip = AudioClip::Load("bacteria_unhide");
    ai.chaseClip = AudioClip::Load("bacteria_chase");
    ai.attackClip = AudioClip::Load("bacteria_attack");
    ai.voiceClip = AudioClip::Load("bacteria_voice");
}

// The smiler.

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
    damage.detailToAdd = std::string(kSmilerCode);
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
    scratcher.Add<EnemyDamageFlash>();

    SceneObject& eyes = scratcher.AddChild("Eyes", kUp * 1.8f);
    SceneObject& claws = AddAttackVolume(scratcher, "Claws", kUp * 1.1f + kForward * 0.9f, kScratcherClaws);

    ScratcherAI& ai = scratcher.Add<ScratcherAI>();
    // It stops within reach of its claws, where its prey is still in its sight.
    ai.pursueStoppingDistance = 1.2f;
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

// The ceiling hider.

constexpr std::string_view kCeilingHiderCode = "Spider";
/// Its swollen body between the knees, for the players' sight; nothing hurts it.
constexpr Vec3 kCeilingHiderBody{0.7f, 0.6f, 0.9f};
/// Its legs stab all round it, as far as it strikes from: whoever it landed beside, or stopped short of at
/// the end of a chase. Centred on its feet, where it
/// turns over on landing, so that it is the same volume hanging or upright: one who stands in it while it
/// rights itself never leaves it, and is struck only once.
constexpr Vec3 kCeilingHiderLegs{3.6f, 2, 3.6f};
/// Straight under it while it hangs, when its up is the world's down, to the floor of the highest ceiling.
constexpr Vec3 kCeilingHiderLocator{1.6f, 5.2f, 1.6f};
/// Across a room or down a corridor, where it sees them.
constexpr float kCeilingHiderSight = 16;
/// A landing and a stab: a third of a fresh employee, and again every 2.5 s within reach.
constexpr int kCeilingHiderDamage = 35;

void WireCeilingHider(SceneObject& root) {
    NavAgent& agent = WireWalker(root, kCeilingHiderCode, "enemy-ceiling-hider", kCeilingHiderBody,
                                 {.volume = 0.8f, .nearDistance = 3, .range = 25});
    // Eight legs: quick off the mark and on the turn.
    agent.radius = 0.6f;
    agent.speed = 4.5f;
    agent.acceleration = 24;
    agent.angularSpeed = 360;

    BoxCollider& locator = root.Add<BoxCollider>(kCeilingHiderLocator, kUp * (kCeilingHiderLocator.y / 2));
    locator.SetTrigger(true);
    LineOfSightSensor& eyes = AddSight(root, kUp * 0.45f + kForward * 0.3f, kCeilingHiderSight);
    SceneObject& legs = AddAttackVolume(root, "Legs", {}, kCeilingHiderLegs);
    // The template keeps it shut; the hider opens it only to strike.
    legs.SetActive(false);
    AudioSource& voice =
        root.AddChild("Voice", kUp * 0.45f).Add<AudioSource>(SoundSettings{.nearDistance = 4, .range = 35});

    CeilingHiderAI& ai = root.Add<CeilingHiderAI>();
    ai.playerLocatorCollider = locator;
    ai.enemyEyes = eyes;
    ai.attackCollider = legs;
    ai.SetAttackDamage(kCeilingHiderDamage, "CeilingHider");
    ai.walkAudioSource = root.Get<AudioSource>();
    ai.walkClip = AudioClip::Load("ceiling_hider_walk");
    ai.attackAudioSource = voice;
    ai.attackClip = AudioClip::Load("ceiling_hider_attack");
}

// The skin stealer.

constexpr std::string_view kSkinStealerTemplate = "SkinStealerAI";
/// Its grip, every time it takes hold: five and a fresh employee is skinned.
constexpr int kSkinStealerGrip = 20;
/// A thin, stooped body of an employee's height, which the quarry's sight ray hits.
constexpr float kSkinStealerRadius = 0.3f;
constexpr float kSkinStealerHeight = 1.8f;
/// Both hands out ahead of it, as far as its reach.
constexpr Vec3 kSkinStealerHands{1, 1.6f, 1.6f};

void WireSkinStealer(SceneObject& root) {
    NavAgent& agent = WireWalker(root, "Skinstealer", "enemy-skin-stealer", {.nearDistance = 3, .range = 30});
    agent.radius = kSkinStealerRadius;
    agent.acceleration = 24;
    agent.angularSpeed = 540;
    // It stops with its quarry in its hands, not under its feet.
    agent.stoppingDistance = 0.8f;
    root.Add<CapsuleCollider>(kSkinStealerRadius, kSkinStealerHeight, kUp * (kSkinStealerHeight / 2));

    // A look runs from the quarry's eyes parallel to the line from their feet to this point, so it sits as
    // far below its chest as their eyes are above their feet.
    SceneObject& aim = root.AddChild("Aim", kUp * (1.3f - SkinStealerAI::kEyeHeight));
    SceneObject& hands = AddAttackVolume(root, "Hands", kUp * 0.9f + kForward * 0.7f, kSkinStealerHands);

    SkinStealerAI& ai = root.Add<SkinStealerAI>();
    ai.raycastLocation = aim;
    ai.attackCollider = hands;
    ai.SetAttackDamage(kSkinStealerGrip, "SkinStealer");
    // In the order of `SkinStealerAI::Sound`.
    ai.sounds = {AudioClip::Load("skin_stealer_voice"), AudioClip::Load("skin_stealer_run"),
                 AudioClip::Load("skin_stealer_grip")};
}

/// Nothing of its own to see: what it spawns is the point.
void WireDebugSpawner(SceneObject& spawner) {
    spawner.Add<NetworkObject>();
    spawner.Add<SpawnDebugENemy>();
}

} // namespace

void AddEnemyTemplates() {
    NetworkTemplates& templates = Service<NetworkTemplates>();
    templates.Add({std::string(kExplosionTemplate), WireExplosion});
    templates.Add({std::string(kMineTemplate), WireMine});
    templates.Add({std::string(kPartyBalloonTemplate), WireBalloon});
    templates.Add({std::string(kPartygoerTemplate), WirePartygoer});
    templates.Add({std::string(kBoneThiefTemplate), WireBoneThief});
    templates.Add({std::string(kDeathMothTemplate), WireDeathMoth});
    templates.Add({std::string(kCeilingHiderTemplate), WireCeilingHider});
    templates.Add({"SmilerAI", WireSmiler});
    templates.Add({std::string(kHoundTemplate), WireHound});
    templates.Add({std::string(kScratcherTemplate), WireScratcher});
    templates.Add({std::string(kStatueTemplate), WireStatue});
    templates.Add({std::string(kGooTemplate), WireGoo});
    templates.Add({std::string(kBacteriaTemplate), WireBacteria});
    templates.Add({std::string(kSkinStealerTemplate), WireSkinStealer});
    templates.Add({std::string(kDebugSpawnerTemplate), WireDebugSpawner});
}

void WireEnemyKinds(SpawnManager& spawner) {
    spawner.minePrefab = kMineTemplate;
    // A kind whose template is still to come is left out, so that the director never draws it.
    for (const auto& [name, kind] : EnemySettings::LoadAll())
        if (FindTemplate(kind.enemyPrefab))
            spawner.enemyKinds.emplace(name, kind);
}

} // namespace drennholt
