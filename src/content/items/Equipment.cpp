/*
 * Fits a player with what works the things in their hands: the held models, the bat's reach, the
 * flashlight's lamp and the walkie-talkie's voice triggers. `WireEquipment` runs the steps in
 * order, as later ones take objects made by earlier ones. One trailing rig goes to both the hand
 * view and the lamp, and one audio source serves the bat, flashlight and walkie-talkie. Afterwards
 * signals such as `changed` and `swung` drive the view.
 */
#include "content/items/Equipment.h"

#include "content/items/HandView.h"
#include "engine/model/Model.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/LightBeam.h"
#include "game/items/Item.h"
#include "game/player/FirstPersonController.h"
#include "game/player/hands/BatAttack.h"
#include "game/player/hands/FlashlightSystem.h"
#include "game/player/hands/HeldItemButtons.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/hands/OffsetFlashlight.h"
#include "game/player/hands/WalkieTalkie.h"
#include "game/player/hands/WalkieTalkieController.h"
#include "game/player/hands/WeaponDamageHitbox.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "net/session/NetworkTransform.h"

namespace drennholt {

namespace {

constexpr float kTrailSpeed = 16;

constexpr Color kLampColor = Color::Hex(0xfff1d6);
constexpr float kLampIntensity = 3;
constexpr float kLampRange = 17;
constexpr float kLampAngle = 60;
// The visible beam is narrower and shorter than the light: 30 degrees against 60, and 7 long
// against 17.
constexpr float kBeamIntensity = 0.1f;
constexpr float kBeamAngle = 30;
constexpr float kBeamLength = 7;
/// From the eyes: past whatever is in the hand, and short of any wall.
constexpr Vec3 kLampByEyes{0.06f, -0.06f, 0.12f};

/// From the eyes. It reaches the floor, since some of what needs hitting is low.
constexpr Vec3 kSwingSize{1.3f, 1.9f, 1.9f};
// With half a height of 0.95, it spans 0.5 above the eyes to 1.4 below them; ahead, it runs from
// 0.2 to 2.1.
constexpr Vec3 kSwingCenter{0, -0.45f, 1.15f};

/// Points the light where the trailing rig does. Others see it come from the flashlight, when that is held.
class LampAim : public Component {
public:
    LampAim(SceneObject& trail, SceneObject& lens) : trail(trail), lens(lens) {}

private:
    // The lens hangs under the fist, which `WireHeldItems` leaves off for the owner, so their lamp
    // shines from the eyes. The rotation is the trail's in both cases.
    void OnLateFrame() override {
        const Vec3 byEyes = Object().Parent()->ToWorld(kLampByEyes);
        Object().SetPose(lens->IsActive() ? lens->Position() : byEyes, trail->Rotation());
    }

    Ref<SceneObject> trail;
    Ref<SceneObject> lens;
};

// The rig has its own `NetworkTransform` because `LampAim` turns the lamp by it on other peers
// too.
SceneObject& AddTrail(SceneObject& character) {
    SceneObject& trail = character.AddChild("FlashlightRig");
    trail.Add<NetworkTransform>();
    trail.Add<OffsetFlashlight>().speed = kTrailSpeed;
    return trail;
}

/// The owner sees the item in the `HandView`, and everybody else in the body's fist.
HeldItems& WireHeldItems(FirstPersonController& player, HandView& view) {
    HeldItems& held = player.Object().Add<HeldItems>();
    held.anim = player.anim;

    // While it is active, the body has to be posed whether or not it is seen.
    SceneObject& fist = player.anim->Object().Get<Rig>()->Socket("grip.R");
    // An item shows here only while both the fist and its own model are active. The handler below
    // switches the fist alone; the models are handed over in `held.models`.
    fist.SetActive(false);
    for (const Item& item : Item::All()) {
        SceneObject& model = fist.AddChild(item.itemCode, item.inHand.at);
        model.SetLocalRotation(item.inHand.turn);
        model.SetLocalScale(Vec3(item.inHand.scale));
        model.SetActive(false);
        AddModel(model, item.model);
        held.models.emplace(item.itemCode, model);
    }

    // When no item matches the held code, `item` is null: that hides the fist for others, and the
    // owner's view is given the null.
    held.changed.Connect(&view, [&held, &view, &fist] {
        const Item* item = Item::Find(held.CurrentHoldItem());
        if (held.HasInputAuthority())
            view.Show(item);
        else
            fist.SetActive(item != nullptr);
    });
    return held;
}

void WireBat(FirstPersonController& player, HandView& view, AudioSource& sounds) {
    SceneObject& reach = player.cameraPlace->AddChild("BatReach");
    // Switched off before the collider and hitbox go on, so that wiring the bat cannot land a hit.
    reach.SetActive(false);
    reach.SetLayer(Layer::IgnoreRaycast);
    reach.Add<BoxCollider>(kSwingSize, kSwingCenter).SetTrigger(true);
    reach.Add<WeaponDamageHitbox>().landed.Connect(&view, [&view, &sounds] {
        sounds.PlayOneShot(AudioClip::Load("bat_hit"));
        view.Jolt();
    });

    BatAttack& bat = player.Object().Add<BatAttack>();
    bat.colliderHit = reach;
    bat.anim = player.anim;
    bat.itemAudioSource = sounds;
    bat.swingBat = AudioClip::Load("bat_swing");
    bat.swung.Connect(&view, [&view] { view.Play("swing"); });
}

void WireFlashlight(FirstPersonController& player, SceneObject& trail, SceneObject& heldModel,
                    AudioSource& sounds) {
    const Bounds& bounds = Model::Load(Item::Find(kFlashlightCode)->model)->GetBounds();
    // The middle of the model's front end, in its own space, so it follows the grip's turn and
    // scale. Bounds with y from 0 to 0.06 and z up to 0.2 put it at (0, 0.03, 0.2).
    SceneObject& lens = heldModel.AddChild("Lens", {0, bounds.Center().y, bounds.max.z});

    SceneObject& lamp = player.itemHoldPosition->AddChild("Flashlight");
    lamp.SetActive(false);
    lamp.Add<LampAim>(trail, lens);
    Light& light = lamp.Add<Light>(Light::Type::Spot);
    light.color = kLampColor;
    light.intensity = kLampIntensity;
    light.range = kLampRange;
    light.spotAngle = kLampAngle;

    LightBeam& beam = lamp.AddChild("Flare").Add<LightBeam>();
    beam.color = kLampColor;
    beam.intensity = kBeamIntensity;
    beam.angle = kBeamAngle;
    beam.length = kBeamLength;
    // The glare sits right at the lamp, where a shadow of its own would fall into the light.
    AddModel(beam.Object(), "flashlight-glare").castsShadow = false;

    FlashlightSystem& flashlight = player.Object().Add<FlashlightSystem>();
    flashlight.lightObject = lamp;
    flashlight.flashlightFlare = beam.Object();
    flashlight.audioSource = sounds;
    flashlight.flashlightToggleSound = AudioClip::Load("flashlight_click");
}

void WireWalkieTalkie(SceneObject& character, AudioSource& sounds) {
    SceneObject& voice = character.AddChild("WalkieVoice");
    WalkieTalkieController& controller = voice.Add<WalkieTalkieController>();
    controller.walkieReceipt = voice.Add<VoiceReceiptTrigger>(VoiceChannel::Walkie);
    controller.walkieBroadcast = voice.Add<VoiceBroadcastTrigger>(VoiceChannel::Walkie);
    // Both start disabled, so the walkie channel is neither heard nor spoken on until something
    // enables them.
    controller.walkieReceipt->SetEnabled(false);
    controller.walkieBroadcast->SetEnabled(false);

    WalkieTalkie& walkie = character.Add<WalkieTalkie>();
    walkie.walkieController = controller;
    walkie.itemAudioSource = sounds;
    walkie.walkieOnSound = AudioClip::Load("walkie_on");
    walkie.walkieOffSound = AudioClip::Load("walkie_off");
}

} // namespace

void WireEquipment(FirstPersonController& player) {
    SceneObject& character = player.Object();
    SceneObject& trail = AddTrail(character);
    AudioSource& sounds =
        player.cameraPlace->AddChild("ItemSounds").Add<AudioSource>(SoundSettings{.range = 16});
    HandView& view = player.itemHoldPosition->AddChild("HandView").Add<HandView>(player, trail);

    // This has to precede `WireFlashlight`, which hangs the lens on the flashlight's model; the
    // lookup relies on `Item::All` containing `kFlashlightCode`.
    const HeldItems& held = WireHeldItems(player, view);
    WireBat(player, view, sounds);
    WireFlashlight(player, trail, *held.models.find(kFlashlightCode)->second, sounds);
    WireWalkieTalkie(character, sounds);
    character.Add<HeldItemButtons>();
    character.Add<InteractionRaycaster>();
}

} // namespace drennholt
