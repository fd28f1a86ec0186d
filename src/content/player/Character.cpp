/*
 * Assembles a player's character, in code, from an empty object. AddCharacterTemplates registers
 * one template per skin, and each template holds a function that runs WireCharacter with that
 * skin's model. WireCharacter adds the networked root and its managers first, then lets the
 * helpers hang the body, eyes, sounds, voice and equipment on them. The helpers share the
 * FirstPersonController and fill in its references, so their order matters.
 */
#include "content/player/Character.h"

#include "content/items/Equipment.h"
#include "content/ui/Panels.h"
#include "engine/core/DataNode.h"
#include "engine/model/Model.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Stack.h"
#include "engine/ui/WorldCanvas.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Layers.h"
#include "game/player/ShadowScript.h"
#include "game/player/SkinManager.h"
#include "game/player/Tags.h"
#include "game/player/voice/FusionPlayerTracking.h"
#include "net/session/NetworkAnimator.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"
#include "net/voice/VoiceTrigger.h"

namespace drennholt {

namespace {

constexpr float kRadius = 0.35f;
constexpr float kStandingHeight = 1.8f;
constexpr float kCrouchHeight = 1.25f;
/// In front of the face, so that looking down shows the chest and not the neck.
constexpr Vec3 kEyes{0, kEyeHeight, 0.2f};

void WireCapsule(FirstPersonController& character) {
    Crouch& crouch = character.crouch;
    crouch.standingHeight = kStandingHeight;
    // Half the height, so the capsule's foot stays at 0 in both poses: the centre is 0.9 standing
    // and 0.625 crouched, and a crouch lowers the head and does not lift the feet.
    crouch.standingCenter = kUp * kStandingHeight / 2.0f;
    crouch.crouchHeight = kCrouchHeight;
    crouch.crouchingCenter = kUp * kCrouchHeight / 2.0f;
    // Everyone arrives on the same spot, and nobody should be able to block a doorway. An enemy that pins a
    // player in a corner must not hold them there for good.
    CharacterController& capsule =
        character.Object().Add<CharacterController>(kRadius, kStandingHeight, crouch.standingCenter);
    capsule.ignoredLayers = kPlayerLayer;
    capsule.bodyLayers = kEnemyLayer;
}

void WireBody(FirstPersonController& character, std::string_view model) {
    SceneObject& body = character.visuals->AddChild("Body");
    // The model comes first, since the Animator and the "Head" child fetched below come with it.
    AddModel(body, model);
    character.anim = body.Get<Animator>();
    character.lookAnimator = body.Add<LookAnimator>();
    character.ragdollHandler = body.Add<Ragdoll>("person");
    // Sits on the root beside the other network components, though the Animator it is given
    // belongs to the body.
    character.Object().Add<NetworkAnimator>(*character.anim);

    SkinManager& skin = character.Object().Add<SkinManager>();
    skin.currentSkinBody = body;
    skin.currentSkinHead = body.FindChild("Head");
}

void WireEyes(FirstPersonController& character) {
    character.cameraPlace = character.visuals->AddChild("CameraPlace", kEyes);
    // Under the camera's place, so that a held item goes where the view goes. The drop position
    // hangs on the root instead, 0.9 in front and away from the view's tilt.
    character.itemHoldPosition = character.cameraPlace->AddChild("ItemHoldPosition");
    character.itemDropPosition = character.Object().AddChild("ItemDropPosition", {0, 1.1f, 0.9f});

    // Just enough to find a doorway by.
    character.playerLight = character.visuals->AddChild("PlayerLight", {0, 1.7f, 0.3f});
    // Starts dark, and has to be switched on for whoever should see by it.
    character.playerLight->SetActive(false);
    Light& light = character.playerLight->Add<Light>();
    light.color = Color::Hex(0xc8d4e0);
    light.intensity = 0.12f;
    light.range = 4.5f;
}

void WireNameLabel(FirstPersonController& character) {
    using namespace theme;
    // A quarter of a unit above the top of the standing capsule, 1.8.
    SceneObject& plate = character.visuals->AddChild("NamePlate", {0, 2.05f, 0});
    plate.Add<WorldCanvas>(Vec2(400, 48), 1.5f).billboard = true;
    // On a slip of smoke that is as wide as the name.
    SceneObject& slip = AddImage(plate, "Name", kSmoke, {}, Placement::At(anchor::kCenter)).Object();
    slip.Add<Row>(0.0f, Vec2(kSmallGap, 2));
    character.namePlate = plate;
    // Empty until the player's name is known. The slip is a Row around this text, so it widens
    // with it.
    character.playerNameText = AddText(slip, "Text", "", kFigure);
}

void WireShadow(SceneObject& object) {
    // Half the side of a square 1.1 across, which reaches 0.2 beyond the capsule's radius on each
    // side.
    constexpr float kReach = 0.55f;
    MeshBuilder blob;
    blob.AddQuad({-kReach, 0, -kReach}, {-kReach, 0, kReach}, {kReach, 0, kReach}, {kReach, 0, -kReach},
                 Rect{{0, 0}, {1, 1}});
    SceneObject& shadow = object.AddChild("Shadow");
    // The quad is itself the picture of a shadow, so it must not cast one of its own.
    shadow.Add<MeshRenderer>(blob.Build(), Material::Load("blob-shadow")).castsShadow = false;
    shadow.Add<ShadowScript>().playerTransform = object;
}

void WireSounds(FirstPersonController& character, StatusManager& status) {
    SceneObject& object = character.Object();
    character.footsteps.groundTypes = GroundType::LoadAll();
    character.footsteps.source = object.Add<AudioSource>(SoundSettings{.range = 20});
    character.footsteps.volume = 0.5f;

    // At the eyes' place but on the root, so the voice sounds do not depend on the visuals.
    SceneObject& mouth = object.AddChild("Mouth", kEyes);
    character.playerJumpSound = mouth.Add<AudioSource>(SoundSettings{.volume = 0.5f, .range = 14});
    character.playerJumpSound->clip = AudioClip::Load("jump");
    status.damagedAudio = mouth.Add<AudioSource>(SoundSettings{.range = 30});
    status.hurtClips = AudioClip::LoadTakes("player_hurt");
    status.deathClip = AudioClip::Load("player_death");
    status.coughs = AudioClip::LoadTakes("player_cough");
    status.cough = mouth.Add<AudioSource>();
    // Needs at least one take of "player_cough", since front() has no meaning on an empty list.
    status.cough->clip = status.coughs.front();
    // Not positional: the heartbeat is heard inside one's own head, while the hurt sound carries
    // 30 units to others.
    status.display.criticalSound = mouth.Add<AudioSource>(SoundSettings{.positional = false});
    status.display.criticalSound->clip = AudioClip::Load("heartbeat");
}

// Speaking and hearing are separate triggers, and both must name the same channel for players to
// hear each other.
void WireVoice(SceneObject& object) {
    object.Add<FusionPlayerTracking>();
    object.Add<VoiceBroadcastTrigger>(VoiceChannel::Proximity);
    object.Add<VoiceReceiptTrigger>(VoiceChannel::Proximity);
}

void WireOrbit(SceneObject& object) {
    SpectatorCamera& orbit = object.AddChild("SpectatorCamera").Add<SpectatorCamera>();
    orbit.target = object;
    // At 1.2, just under the crouched height of 1.25, so the camera circles the upper body and not
    // the feet.
    orbit.rotateAround = object.AddChild("OrbitCenter", {0, kCrouchHeight - 0.05f, 0});
    orbit.distance = 3.2f;
    // Limited to the Default layer, so other layers do not push the camera in towards its target.
    orbit.collisionLayers = Layer::Default;
}

void WireCharacter(SceneObject& object, std::string_view model) {
    object.SetTag(kPlayerTag);
    object.SetLayer(kPlayerLayer);
    object.Add<NetworkObject>(Ownership::Personal);
    object.Add<NetworkTransform>();
    object.Add<PlayerMatchStatus>();
    StatusManager& status = object.Add<StatusManager>();
    FirstPersonController& character = object.Add<FirstPersonController>();
    // Has to exist before WireBody, WireEyes and WireNameLabel, which all hang their parts under
    // it.
    character.visuals = object.AddChild("Visuals");

    WireCapsule(character);
    WireBody(character, model);
    WireEyes(character);
    WireNameLabel(character);
    WireShadow(object);
    // Takes the StatusManager too, because hurt, death, cough and heartbeat sounds belong to it
    // and not to the controller.
    WireSounds(character, status);
    WireVoice(object);
    WireOrbit(object);
    WireEquipment(character);
}

} // namespace

std::vector<PlayerSpawner::SkinPlayerPrefab> AddCharacterTemplates() {
    std::vector<PlayerSpawner::SkinPlayerPrefab> prefabs;
    for (const DataNode& skin : DataNode::Load("data/skins.yaml").Items()) {
        const auto code = skin.Get<std::string>("code");
        // The model's name is copied into the function, which runs when a character is made, long
        // after this loop and its data node are gone.
        const auto wire = [model = skin.Get<std::string>("model")](SceneObject& object) {
            WireCharacter(object, model);
        };
        // The entry points at the template that NetworkTemplates holds, so the returned list is
        // tied to that service. A skin with code "a" is registered as "Player a".
        prefabs.push_back({code, &Service<NetworkTemplates>().Add({"Player " + code, wire})});
    }
    return prefabs;
}

} // namespace drennholt
