#include "content/Gameplay.h"

#include "content/items/BenchItems.h"
#include "content/items/ItemHud.h"
#include "content/items/ItemTemplates.h"
#include "content/items/Scanner.h"
#include "content/places/Lab.h"
#include "content/places/LabVisit.h"
#include "content/player/Character.h"
#include "content/player/PlayerHud.h"
#include "engine/audio/AudioListener.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/player/Layers.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/player/SceneObjectManager.h"
#include "game/player/Tags.h"
#include "game/player/spectating/MainCameraScript.h"

namespace drennholt {

namespace {

// They meet at the portal's door.
constexpr Bounds kLabZone{{-8, -1, -7}, {17, 6, 6.25f}};
constexpr Bounds kInBetweenZone{{-3, -1, 6.25f}, {3, 4, 23}};

void WireCamera(SceneObject& object) {
    Camera& camera = object.Add<Camera>();
    camera.fieldOfView = 66;
    camera.nearPlane = 0.03f; // The player's own hand is drawn very close.
    object.Add<AudioListener>();
    object.Add<MainCameraScript>().lookAnimatorTarget = object.AddChild("LookTarget", kForward * 10.0f);

    SceneObject& eyes = object.AddChild("Sensor");
    eyes.SetTag(kSensorPlayerTag);
    auto& sensor = eyes.Add<LineOfSightSensor>(25.0f, kEnemyLayer);
    sensor.fieldOfView = 70;
    sensor.blockingLayers = Layer::Default;
}

PlayerTriggerZone& AddZone(SceneObject& lab, std::string name, const Bounds& volume) {
    SceneObject& zone = lab.AddChild(std::move(name));
    zone.SetLayer(Layer::IgnoreRaycast);
    zone.Add<BoxCollider>(volume.Size(), volume.Center()).SetTrigger(true);
    return zone.Add<PlayerTriggerZone>();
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
    lab.FindChild("SafeArea")->SetTag(kSafeAreaTag);

    SceneObject& camera = scene.Create("Main Camera", kUp * kEyeHeight);
    WireCamera(camera);
    const PlayerHud hud = WirePlayerHud();
    WireItemHud(hud);
    WireScanner(hud, camera);

    AddItemTemplates();
    LayOutBenchItems(scene);
    WireSpawner(scene.Create("Players"));
}

} // namespace drennholt
