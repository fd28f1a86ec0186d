#include "content/menu/MenuSet.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Place.h"
#include "engine/set/Set.h"

namespace drennholt {

namespace {

constexpr Fog kHaze{.color = Color::Hex(0x0b0f11), .start = 6, .end = 30};
/// Where the camera looks from either view: the employee's chest.
constexpr Vec3 kChest{0, 1.15f, 0.2f};

/// Looks at the chest from a little to one side of it, so the employee stands off the middle of the picture.
void Aim(SceneObject& view, Vec3 sideways) {
    view.LookAt(kChest + sideways);
}

} // namespace

MenuSet WireMenuSet(Scene& scene) {
    SceneObject& room =
        scene.Instantiate({"LockerRoom", [](SceneObject& room) {
                               const auto set = Set::Load("menu");
                               set->AddObjects(room);
                               room.Add<Place>(set->GetBounds(), [set] { return set->MakeScenery(); }, kHaze);
                               room.Add<AudioSource>(SoundSettings{.positional = false, .volume = 0.35f})
                                   .PlayWhileEnabled(AudioClip::Load("tube_hum"));
                           }});

    SceneObject& employee = *room.FindChild("Employee");
    SceneObject& body = employee.AddChild("Body");
    // Facing the camera, while the spot itself stays unturned for whoever turns it.
    body.SetLocalRotation(Euler(0, 180, 0));

    SceneObject& mainView = *room.FindChild("MainView");
    Aim(mainView, {-0.75f, 0, 0});
    SceneObject& skinView = *room.FindChild("SkinView");
    Aim(skinView, {0.55f, 0, 0});

    SceneObject& camera = scene.Create("Main Camera", mainView.Position());
    camera.SetRotation(mainView.Rotation());
    camera.Add<Camera>().fieldOfView = 50;
    camera.Add<AudioListener>();
    return {camera, mainView, skinView, employee, body};
}

} // namespace drennholt
