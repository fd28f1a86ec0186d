#include "content/Gameplay.h"

#include "content/RunHud.h"
#include "content/enemies/EnemyTemplates.h"
#include "content/items/BenchItems.h"
#include "content/items/ItemHud.h"
#include "content/items/ItemTemplates.h"
#include "content/items/Scanner.h"
#include "content/places/Lab.h"
#include "content/places/LabVisit.h"
#include "content/places/Portal.h"
#include "content/player/Character.h"
#include "content/player/PlayerHud.h"
#include "content/ui/Hud.h"
#include "content/ui/Panels.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Stack.h"
#include "game/menu/KeepOne.h"
#include "game/player/Layers.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/player/SceneObjectManager.h"
#include "game/player/Tags.h"
#include "game/player/spectating/MainCameraScript.h"
#include "game/run/QuotaSettings.h"
#include "game/run/RoundManager.h"
#include "game/run/TriggerEnterTutorial.h"
#include "platform/localisation/LocalisedLabel.h"

namespace drennholt {

namespace {

// The lab meets the tunnel at the portal's door, and the sales room in the doorway of the sales door: one
// who stands under that door counts as in the sales room, and is brought back when it shuts.
constexpr Bounds kLabZone{{-8, -1, -7}, {7, 6, 6.25f}};
constexpr Bounds kInBetweenZone{{-3, -1, 6.25f}, {3, 4, 23}};
constexpr Bounds kSalesZone{{7, -1, -4.6f}, {14.2f, 4, 2.6f}};
/// On the lab's side of the sales door, which everyone passes on the way to sell and back.
constexpr Bounds kTutorialReturn{{6.2f, 0, -2.2f}, {7, 2.6f, 0.2f}};

void WireCamera(SceneObject& object) {
    Camera& camera = object.Add<Camera>();
    camera.fieldOfView = 66;
    camera.nearPlane = 0.03f; // The player's own hand is drawn very close.
    object.Add<AudioListener>();
    // One main camera, and so one listener, in a scene.
    object.Add<Dontdestroythis>();
    object.Add<MainCameraScript>().lookAnimatorTarget = object.AddChild("LookTarget", kForward * 10.0f);

    SceneObject& eyes = object.AddChild("Sensor");
    eyes.SetTag(kSensorPlayerTag);
    auto& sensor = eyes.Add<LineOfSightSensor>(25.0f, kEnemyLayer);
    sensor.fieldOfView = 70;
    sensor.blockingLayers = Layer::Default;
}

SceneObject& AddVolume(SceneObject& lab, std::string name, const Bounds& volume) {
    SceneObject& zone = lab.AddChild(std::move(name));
    zone.SetLayer(Layer::IgnoreRaycast);
    zone.Add<BoxCollider>(volume.Size(), volume.Center()).SetTrigger(true);
    return zone;
}

PlayerTriggerZone& AddZone(SceneObject& lab, std::string name, const Bounds& volume) {
    return AddVolume(lab, std::move(name), volume).Add<PlayerTriggerZone>();
}

LocalisedLabel& FigureOf(SceneObject& screen) {
    return *screen.FindChild("Figure")->Get<LocalisedLabel>();
}

/// The round controller, with the lab's places and screens that it keeps.
void WireRound(SceneObject& object, SceneObject& lab, const PlayerHud& hud) {
    object.Add<NetworkObject>();
    RoundManager& round = object.Add<RoundManager>();
    object.Add<QuotaSettings>();
    round.quotaText = FigureOf(*lab.FindChild("QuotaScreen"));
    round.deadlineText = FigureOf(*lab.FindChild("DeadlineScreen"));
    round.playerSpawnArea = lab.FindChild("SpawnArea");
    round.buttonTransform = lab.FindChild("LeverStand");
    round.useComputerTransform = lab.FindChild("ComputerSeat");
    // The computer's keys, which every peer hears while somebody sits at it.
    AudioSource& typing =
        lab.FindChild("Computer")->Add<AudioSource>(SoundSettings{.volume = 0.6f, .range = 10});
    typing.clip = AudioClip::Load("keyboard_typing");
    typing.loop = true;
    round.typingSound = typing;
    // Just inside the portal, facing the lab.
    round.goToPortalSafe = lab.AddChild("PortalSafe", {0, 0, 4.8f});
    round.goToPortalSafe->SetRotation(Euler(0, 180, 0));
    // High in the corner by the computer, over the whole lab.
    SceneObject& deathView = lab.AddChild("DeathView", {-7, 4.5f, -6});
    deathView.LookAt({2, 0, 2});
    round.cameraDeathLocation = deathView;
    SceneObject& smoke = *lab.FindChild("SmokeVents");
    round.smokerDeathAnimator = smoke.Get<Animator>();
    round.smokeSound = smoke.FindChild("Hiss")->Get<AudioSource>();

    using namespace theme;
    // Beside the stamina, in the corner, rather than at the top in the middle, where the lab's readouts high
    // over its portal and its counter stand as the player walks up to them. On a plate of its own, since the
    // lab's signs and lamps behind it are as bright as the figure.
    SceneObject& condition = *hud.main.FindChild("Condition");
    AddRect(condition, "FundsGap", Placement::Sized(kGap, 0));
    SceneObject& funds = AddImage(condition, "Funds", kSmoke, Plate()).Object();
    funds.Add<Column>(0, Vec2(kGap, kSmallGap), anchor::kCenter);
    // A bare figure says nothing to a new player.
    AddText(funds, "RunMoneyCaption", "Player/RunMoney", kCaption.Colored(kPaper).Shadowed());
    round.currencyUI = AddText(funds, "RunMoney", "", kFigure.Sized(30).Colored(kAmber).Shadowed());
}

void WireSpawner(SceneObject& object) {
    object.Add<NetworkObject>();
    object.Add<PlayerSpawner>().playerPrefabs = AddCharacterTemplates();
    object.Add<PlayerManager>();
    object.Add<SceneObjectManager>();
}

} // namespace

void WireGameplay(Scene& scene) {
    SceneObject& lab = WireLab(scene);
    OpenLabToVisitors(lab);
    AddZone(lab, "LabZone", kLabZone).labCollider = true;
    AddZone(lab, "InBetweenZone", kInBetweenZone).inBetween = true;
    AddZone(lab, "SalesZone", kSalesZone).salesArea = true;
    AddVolume(lab, "TutorialReturn", kTutorialReturn).Add<TriggerEnterTutorial>();
    lab.FindChild("SafeArea")->SetTag(kSafeAreaTag);

    SceneObject& camera = scene.Create("Main Camera", kUp * kEyeHeight);
    WireCamera(camera);
    const PlayerHud hud = WirePlayerHud();
    SceneObject& roundObject = scene.Create("RoundManager");
    WireRound(roundObject, lab, hud);
    AddEnemyTemplates();
    WirePortalRun(scene, roundObject, lab);
    WireLabMachines(lab, hud);
    WireRunHud(hud, *roundObject.Get<RoundManager>(), lab);
    WireItemHud(hud);
    WireScanner(hud, camera);

    AddItemTemplates();
    LayOutBenchItems(scene);
    WireSpawner(scene.Create("Players"));
}

} // namespace drennholt
