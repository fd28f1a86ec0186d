/*
 * Builds the portal's run by adding components to scene objects and pointing them at each other.
 * WirePortalRun creates the level generator, run clock and spawn director as objects of their own,
 * and hangs the door, lever and ambience on what the lab already has, so the lab must hold
 * PortalDoor, PortalLever and LevelDoor beforehand. What happens later lives in handlers: the
 * door's leaves move on OpenPortal's signal, and the level's doors and hide points are wired on
 * the generator's. The kLevels table ties it together, as its order gives each level its settings,
 * room and light.
 */
#include "content/places/Portal.h"

#include "content/enemies/EnemyTemplates.h"
#include "content/places/LampBeam.h"
#include "content/ui/Panels.h"
#include "engine/audio/AudioSource.h"
#include "engine/dungeon/Dungeon.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/LightBeam.h"
#include "engine/scene/Tween.h"
#include "game/enemies/CeilingEnemyNode.h"
#include "game/enemies/CeilingHiderAI.h"
#include "game/player/Layers.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "game/run/AmbienceManager.h"
#include "game/run/ButtonMove.h"
#include "game/run/ClockNetworkManager.h"
#include "game/run/DungeonDoor.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

namespace {

/// The level names in the order of `RoomLevel`, and the colour of the light that each shows through the door.
struct LevelLook {
    // Also the stem of other names: "level0" loads the settings of that name, names the room
    // "level0Room" and plays the clip "level0_ambience".
    std::string_view name;
    Color glow;
};
// Position is the one link to the enum. Entry 3, poolrooms, is what the RoomLevel of value 3 gets,
// so a new level needs its entry at the same place as in the enum.
constexpr LevelLook kLevels[] = {
    {"level0", Color::Hex(0xc8b45a)},    {"level1", Color::Hex(0x7d8a6a)}, {"levelFun", Color::Hex(0xd2506e)},
    {"poolrooms", Color::Hex(0x6ec8d2)}, {"level8", Color::Hex(0x6a5040)}, {"level2", Color::Hex(0xa04a2a)},
};

/// The tunnel behind the door takes the level's light: a lamp some way in, and a haze that spills out into
/// the lab, so that one sees down the tunnel in that colour.
constexpr Vec3 kLevelLampAt{0, 2.4f, -3};
constexpr float kLevelLampIntensity = 2.2f;
// From the lamp at z -3 this reaches z 6 on the door's axis, so the light comes through the
// doorway at 0 as well.
constexpr float kLevelLampRange = 9;

/// How far each leaf slides into the wall, and how long it takes to shut again.
constexpr float kLeafTravel = 1.9f;
// For shutting alone. Opening takes its time from OpenPortal, so a change here leaves that as it
// is.
constexpr float kShutSeconds = 2.5f;

// The prompt is a function and not a string, so its text is worked out when asked for and can
// follow the state of what it describes.
void MakeInteractable(SceneObject& object, std::function<std::string()> prompt) {
    object.SetLayer(kInteractionLayer);
    object.Add<ScreenMessageInteract>(std::move(prompt));
}

// Call it while the leaves stand shut, since their positions at this moment are kept as the shut
// ones.
void WireDoor(OpenPortal& portal, SceneObject& door) {
    // One block across the doorway; the leaves only look the part.
    SceneObject& blocker = door.AddChild("Doorway");
    // The centre is at half the height, 1.7, so the block stands on the floor and ends at 3.4.
    portal.portalCollider = blocker.Add<BoxCollider>(Vec3(4, 3.4f, 0.3f), Vec3(0, 1.7f, 0));
    portal.portalAS = door.AddChild("DoorSound", kUp * 1.7f).Add<AudioSource>(SoundSettings{.range = 30});
    portal.portalOpenClip = AudioClip::Load("portal_open");
    portal.portalCloseClip = AudioClip::Load("portal_close");

    const Ref<SceneObject> left = door.FindChild("Leaf.L");
    const Ref<SceneObject> right = door.FindChild("Leaf.R");
    // Both targets are worked out from these kept positions and not from where a leaf happens to
    // be, so a door that is reversed halfway does not drift.
    const Vec3 leftShut = left->LocalPosition();
    const Vec3 rightShut = right->LocalPosition();
    // Captured by copy, because these locals are gone by the time the signal fires.
    portal.doorAnimated.Connect(&portal, [=](bool open) {
        const float seconds = open ? static_cast<float>(OpenPortal::kOpeningSeconds) : kShutSeconds;
        const Ease ease = open ? Ease::InOutSine : Ease::InQuad;
        // Each leaf slides away from the middle, into the wall on its own side.
        const Vec3 apart{kLeafTravel, 0, 0};
        // A left leaf shut at x -1 opens to -2.9, and a right one shut at 1 opens to 2.9.
        TweenTo(LocalPositionOf(left), open ? leftShut - apart : leftShut, seconds).Eased(ease);
        TweenTo(LocalPositionOf(right), open ? rightShut + apart : rightShut, seconds).Eased(ease);
    });

    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        // The index is the RoomLevel's value, so rooms can be looked up by level.
        portal.rooms[i] = AddLevelLight(door, static_cast<RoomLevel>(i));
        // AddLevelLight returns a lit room. Left on, all the levels' colours would mix in the
        // tunnel.
        portal.rooms[i]->SetActive(false);
    }
}

/// Across the doorway while the clock's end of a round strikes, so that nobody slips through it then.
void WireClockShut(RoundManager& round, SceneObject& door) {
    // The same box as "Doorway" but an object of its own, so the round can shut the way without
    // touching the portal's own collider.
    SceneObject& shut = door.AddChild("ClockShut");
    shut.Add<BoxCollider>(Vec3(4, 3.4f, 0.3f), Vec3(0, 1.7f, 0));
    shut.SetActive(false);
    round.portalNewCollider = shut;
}

void WireLever(OpenPortal& portal, SceneObject& lever) {
    lever.Add<PortalLever>();
    // The prompt may be asked for after the portal is gone. The Ref then tests false and the text
    // is empty.
    const Ref<OpenPortal> owner = portal;
    MakeInteractable(lever, [owner] { return owner ? Translate(owner->PromptTerm()) : std::string(); });
    // Finds the component that MakeInteractable has just added, so it has to come after that call.
    portal.portalButtonText = lever.Get<ScreenMessageInteract>();

    SceneObject* handle = lever.FindChild("Handle");
    // A lever without a "Handle" child moves as a whole, and the sound sits on whichever part
    // moves.
    SceneObject& mover = handle ? *handle : lever;
    ButtonMove& press = mover.Add<ButtonMove>();
    press.toMoveObject = mover;
    press.moveValue = {0, -0.04f, 0.16f};
    press.duration = 0.5f;
    press.easeType = Ease::OutQuad;
    press.audioSource = mover.Add<AudioSource>(SoundSettings{.range = 12});
    press.audioSource->clip = AudioClip::Load("lever_pull");
    portal.buttonPress = press;
}

void WireTunnelDoor(SceneObject& lab) {
    SceneObject& door = *lab.FindChild("LevelDoor");
    // False on the lab's side; the doors inside a level that lead back get true.
    door.Add<DungeonDoor>(false);
    MakeInteractable(door, [] { return Translate("Portal/EnterLevel"); });
    // Where the level's return door brings one: just before this door, facing the lab.
    SceneObject& back = lab.AddChild("DungeonReturn", {0, 0, 20.6f});
    back.SetRotation(Euler(0, 180, 0));
    back.SetTag(std::string(DungeonDoor::kReturnTag));
}

/// The level's own return door works once the level stands.
void WireReturnDoors(Dungeon& dungeon) {
    // The handler keeps a Ref, and gives up if the generator or its root no longer exists.
    const Ref<Dungeon> generator = dungeon;
    dungeon.statusChanged.Connect(&dungeon, [generator](Dungeon::Status status) {
        if (status != Dungeon::Status::Complete || !generator || !generator->Root())
            return;
        // The search covers the whole world, so the root test below leaves out tagged doors that
        // are not part of this level.
        for (SceneObject* door : World().FindAllTagged("ReturnDoor")) {
            // A door that already has its DungeonDoor is passed over, so a second Complete does
            // not give it another collider and prompt.
            if (door->Get<DungeonDoor>() || !door->IsWithin(*generator->Root()))
                continue;
            door->Add<BoxCollider>(Vec3(1.2f, 2.2f, 0.3f), Vec3(0, 1.1f, 0));
            door->Add<DungeonDoor>(true);
            MakeInteractable(*door, [] { return Translate("Portal/ReturnToLab"); });
        }
    });
}

/// Each of the level's hide points keeps track of the ceiling hider that has taken it.
void WireHidePoints(Dungeon& dungeon) {
    const Ref<Dungeon> generator = dungeon;
    dungeon.statusChanged.Connect(&dungeon, [generator](Dungeon::Status status) {
        if (status != Dungeon::Status::Complete || !generator || !generator->Root())
            return;
        // As with the return doors, a point outside the level or with a node already is skipped,
        // which keeps it to one node however often the level completes.
        for (SceneObject* point : World().FindAllTagged(CeilingHiderAI::kHideTag))
            if (!point->Get<CeilingEnemyNode>() && point->IsWithin(*generator->Root()))
                point->Add<CeilingEnemyNode>();
    });
}

void WireAmbience(SceneObject& lab) {
    AmbienceManager& ambience = lab.Add<AmbienceManager>();
    // Not positional, so it sounds the same all over the lab, unlike the noises below, which have
    // a place and a range.
    ambience.labAmbience =
        lab.AddChild("LabAmbience").Add<AudioSource>(SoundSettings{.positional = false, .volume = 0.45f});
    ambience.labAmbience->PlayWhileEnabled(AudioClip::Load("lab_ambience"));
    // The noises come from the far corners.
    const std::pair<std::string_view, Vec3> noises[] = {
        {"lab_knock", {-6, 3, -5}}, {"lab_creak", {6, 4.5f, 4}}, {"lab_knock", {12, 2, -4}}};
    for (const auto& [clip, at] : noises) {
        AudioSource& noise =
            lab.AddChild("Noise", at).Add<AudioSource>(SoundSettings{.volume = 0.7f, .range = 30});
        noise.clip = AudioClip::Load(clip);
        ambience.ambienceNoisesLab.emplace_back(noise);
    }
    SceneObject& beds = lab.AddChild("LevelAmbience");
    for (const LevelLook& level : kLevels) {
        AudioSource& bed = beds.AddChild(std::string(level.name))
                               .Add<AudioSource>(SoundSettings{.positional = false, .volume = 0.5f});
        // The level beds get a clip and a loop but are not started, whereas the lab's own ambience
        // is told to play while enabled.
        bed.clip = AudioClip::Load(std::string(level.name) + "_ambience");
        bed.loop = true;
        // Keyed by the level's name and not by its index, unlike the rooms and settings.
        ambience.levelAmbiences.emplace(level.name, bed);
    }
}

} // namespace

// The round's object must already have its RoundManager, which is given the generator, the
// settings and the clock's collider.
void WirePortalRun(Scene& scene, SceneObject& round, SceneObject& lab) {
    Dungeon& dungeon = scene.Create("Dungeon").Add<Dungeon>();
    // Both handlers are connected before anyone else is handed the generator, so that no Complete
    // goes by unheard.
    WireReturnDoors(dungeon);
    WireHidePoints(dungeon);
    RoundManager& manager = *round.Get<RoundManager>();
    manager.runtimeDungeon = dungeon;
    for (std::size_t i = 0; i < std::size(kLevels); ++i)
        manager.levelSettings[i] = LevelSettings::Load(kLevels[i].name);

    OpenPortal& portal = round.Add<OpenPortal>();
    WireDoor(portal, *lab.FindChild("PortalDoor"));
    WireClockShut(manager, *lab.FindChild("PortalDoor"));
    WireLever(portal, *lab.FindChild("PortalLever"));
    WireTunnelDoor(lab);
    WireAmbience(lab);

    SceneObject& clock = scene.Create("RunClock");
    clock.Add<NetworkObject>();
    clock.Add<ClockNetworkManager>();

    SceneObject& spawner = scene.Create("SpawnManager");
    spawner.Add<NetworkObject>();
    SpawnManager& director = spawner.Add<SpawnManager>();
    WireEnemyKinds(director);
    // The director gets the address of the shared template and not a copy of it.
    director.volumetricLightPrefab = &LampBeamTemplate();
}

// The room comes back active: WireDoor switches it off, while StandPortalOpen leaves it lit. The
// level's value must lie within kLevels.
SceneObject& AddLevelLight(SceneObject& door, RoomLevel level) {
    const LevelLook& look = kLevels[static_cast<std::size_t>(level)];
    SceneObject& room = door.AddChild(std::string(look.name) + "Room");
    Light& lamp = room.AddChild("Lamp", kLevelLampAt).Add<Light>();
    lamp.color = look.glow;
    lamp.intensity = kLevelLampIntensity;
    lamp.range = kLevelLampRange;
    // From high in the doorway, out over the lab's floor.
    SceneObject& spill = room.AddChild("Spill", {0, 3.2f, -0.4f});
    // LookAt gets a world position, so the door's own forward is first turned by the door's
    // rotation.
    const Vec3 intoLab = door.Rotation() * Vec3(0, 0, 1);
    spill.LookAt(spill.Position() + intoLab * 4.0f + Vec3(0, -2.5f, 0));
    LightBeam& beam = spill.Add<LightBeam>();
    beam.color = look.glow;
    beam.intensity = 0.08f;
    // The aim falls 2.5 for each 4 forward. Over a length of 5 that is about 2.65 down from 3.2,
    // so the middle of the beam ends some 0.55 above the door's foot.
    beam.length = 5;
    beam.angle = 60;
    beam.startRadius = 1.2f;
    return room;
}

// Puts the leaves straight where the opening tween would leave them, with no OpenPortal involved.
// Call it once per door: the shift is added to the current position, so a second call would move
// them another 1.9 and add a second room.
void StandPortalOpen(SceneObject& lab, RoomLevel level) {
    SceneObject& door = *lab.FindChild("PortalDoor");
    for (auto [leaf, side] : {std::pair{"Leaf.L", -1.0f}, std::pair{"Leaf.R", 1.0f}}) {
        SceneObject& moved = *door.FindChild(leaf);
        moved.SetLocalPosition(moved.LocalPosition() + Vec3(side * kLeafTravel, 0, 0));
    }
    AddLevelLight(door, level);
}

} // namespace drennholt
