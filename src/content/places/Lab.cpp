#include "content/places/Lab.h"

#include "content/ui/Panels.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LightBeam.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Place.h"
#include "engine/set/Set.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/WorldCanvas.h"
#include "game/menu/QualityDropdown.h"
#include "game/player/FollowPlayerEye.h"
#include "game/run/ComputerManager.h"

namespace drennholt {

namespace {

constexpr Fog kHaze{.color = Color::Hex(0x0b0f11), .start = 5, .end = 42};

void AddSolid(SceneObject& object, const Bounds& box) {
    object.Add<BoxCollider>(box.Size(), box.Center());
}

SceneObject& AddSolidModel(SceneObject& object, std::string_view model) {
    AddModel(object, model);
    AddSolid(object, Model::Load(model)->GetBounds());
    return object;
}

void AddHum(SceneObject& object, std::string_view clip, const SoundSettings& settings) {
    object.Add<AudioSource>(settings).PlayWhileEnabled(AudioClip::Load(clip));
}

constexpr theme::Lettering kReadoutFigure =
    theme::kFigure.Sized(76).Colored(theme::kAmber).Aligned(anchor::kCenter);

/// An amber readout, `width` metres across: a caption over a rule. Returns the room under the rule.
SceneObject& AddReadoutFrame(SceneObject& object, float width, std::string captionTerm) {
    using namespace theme;
    object.Add<WorldCanvas>(Vec2(420, 210), width);
    SceneObject& column = AddColumn(object, "Readout", Placement::Inset(kMargin), kSmallGap);
    AddText(column, "Caption", std::move(captionTerm),
            kCaption.Sized(32).Colored(kAmber).Aligned(anchor::kCenter));
    AddImage(column, "Rule", kAmber, {}, Placement::Sized(0, 3));
    return AddRect(column, "Figures", Placement::Growing());
}

/// With one line under the rule, called "Figure".
void AddReadout(SceneObject& object, float width, std::string captionTerm, std::string figureTerm) {
    AddText(AddReadoutFrame(object, width, std::move(captionTerm)), "Figure", std::move(figureTerm),
            kReadoutFigure);
}

/// The level that the portal will open: a line for each, of which the lab computer shows one.
void AddLevelReadout(SceneObject& object) {
    SceneObject& figures = AddReadoutFrame(object, 2.1f, "Lab/Destination");
    for (const ComputerManager::LevelChoice& choice : ComputerManager::kLevels) {
        Label& line =
            AddText(figures, std::string(RoomLevelName(choice.level)), "", kReadoutFigure.Sized(58));
        line.SetText(std::string(choice.name));
        line.Object().SetActive(false);
    }
}

void WirePortal(SceneObject& lab) {
    SceneObject& door = *lab.FindChild("PortalDoor");
    // The leaves slide; what blocks the doorway is the portal's own.
    AddModel(door, "portal-door");
    AddHum(door.AddChild("Hum", kUp), "portal_hum", {.volume = 0.5f, .range = 14});

    AddSolidModel(*lab.FindChild("PortalLever"), "portal-lever");
    AddSolidModel(*lab.FindChild("LevelDoor"), "level-door");
    AddModel(*lab.FindChild("Eye"), "watching-eye");
    lab.FindChild("Ball")->Add<FollowPlayerEye>();
    AddReadout(*lab.FindChild("QuotaScreen"), 2.1f, "Lab/Quota", "Lab/QuotaPending");
    AddReadout(*lab.FindChild("DeadlineScreen"), 2.1f, "Lab/Deadline", "Lab/DeadlinePending");
}

void WireComputer(SceneObject& lab) {
    AddHum(AddSolidModel(*lab.FindChild("Computer"), "computer"), "computer_hum",
           {.volume = 0.4f, .nearDistance = 1, .range = 7});
    AddLevelReadout(*lab.FindChild("LevelScreen"));
}

void WireSalesRoom(SceneObject& lab) {
    AddSolidModel(*lab.FindChild("SalesDoor"), "sales-door");
    AddSolidModel(*lab.FindChild("SalesGate"), "sales-gate");
    AddSolidModel(*lab.FindChild("SalesButton"), "push-button");
    AddSolidModel(*lab.FindChild("SalesTerminal"), "sales-terminal");
    AddReadout(*lab.FindChild("SalesScreen"), 1.05f, "Lab/BuyingAt", "Lab/RatePending");
}

/// A vent of the lab, as the set draws it, and the way out of it.
struct Vent {
    Vec3 at;
    Vec3 out;
};

constexpr Vent kVents[] = {
    {{-5.45f, 4.36f, -3.75f}, kRight},
    {{-5.45f, 4.36f, 0.75f}, kRight},
    {{6.95f, 3.2f, -4.8f}, -kRight},
    {{3.6f, 0.5f, -5.95f}, kForward},
};

/// What the Company lets in on a crew that missed its quota. The trigger "Smoke" swings the vents' covers
/// open, and the gas pours out of them and fills the lab while the vents hiss.
void WireSmoke(SceneObject& lab) {
    SceneObject& vents = lab.AddChild("SmokeVents");
    AddModel(vents, "smoke-vents");
    AudioSource& hiss =
        vents.AddChild("Hiss", {0, 3, 0}).Add<AudioSource>(SoundSettings{.nearDistance = 9, .range = 40});
    hiss.clip = AudioClip::Load("smoke_hiss");

    SceneObject& smoke = lab.AddChild("Smoke");
    for (const auto& [at, out] : kVents) {
        SceneObject& plume = smoke.AddChild("Plume", at);
        plume.SetRotation(FromToRotation(kUp, out));
        plume.Add<ParticleEmitter>(ParticleEffect::Load("vent-smoke"));
    }
    smoke.AddChild("Haze", {0, 1.4f, 0}).Add<ParticleEmitter>(ParticleEffect::Load("smoke-haze"));
    smoke.SetActive(false);

    Animator& animator = *vents.Get<Animator>();
    animator.triggered.Connect(&smoke, [&animator, gas = Ref<SceneObject>(smoke)](int parameter) {
        if (gas && animator.Parameters()[parameter].name == "Smoke")
            gas->SetActive(true);
    });
}

/// A lit lamp of the lab, as the set has it, over what its light falls on.
struct LabLamp {
    Vec3 at;
    Color color;
    float length;
    float startRadius;
};

constexpr Color kTubeLight = Color::Hex(0xe4f2ff);
constexpr Color kPendantLight = Color::Hex(0xffd9a0);
constexpr LabLamp kLitLamps[] = {
    {{-4, 4.84f, -3}, kTubeLight, 4.6f, 0.45f},   {{0, 4.84f, -3}, kTubeLight, 4.6f, 0.45f},
    {{0, 4.84f, 3}, kTubeLight, 4.6f, 0.45f},     {{4, 4.84f, 3}, kTubeLight, 4.6f, 0.45f},
    {{-4, 4.84f, 0.4f}, kTubeLight, 4.6f, 0.45f}, {{12.3f, 2.68f, -0.2f}, kPendantLight, 2.6f, 0.12f},
};

/// What only "High" can afford in the lab: the dust in the light under its lit lamps, the motes drifting
/// through the room, and the steam of the leaking joint in the tunnel. Off until the optimizer finds "High".
void WireHighQualityDressing(SceneObject& lab) {
    SceneObject& dressing = lab.AddChild("HighQuality");
    SceneObjectsOptimizer& optimizer = dressing.Add<SceneObjectsOptimizer>();
    const auto add = [&](std::string name, Vec3 at) -> SceneObject& {
        SceneObject& object = dressing.AddChild(std::move(name), at);
        object.SetActive(false);
        optimizer.optimizeObjects.emplace_back(object);
        return object;
    };
    for (const auto& [at, color, length, startRadius] : kLitLamps) {
        SceneObject& object = add("Beam", at);
        object.SetRotation(FromToRotation(kForward, -kUp));
        LightBeam& beam = object.Add<LightBeam>();
        beam.color = color;
        beam.intensity = 0.14f;
        beam.length = length;
        beam.angle = 55;
        beam.startRadius = startRadius;
    }
    add("Motes", {0, 2.2f, 0}).Add<ParticleEmitter>(ParticleEffect::Load("dust-motes"));
    SceneObject& steam = add("Steam", {2.1f, 2.46f, 14.5f});
    steam.SetRotation(Euler(0, 0, 120));
    steam.Add<ParticleEmitter>(ParticleEffect::Load("steam"));
    AddHum(steam, "steam_hiss", {.volume = 0.4f, .range = 8});
}

} // namespace

SceneObject& WireLab(Scene& scene) {
    return scene.Instantiate(
        {"Lab", [](SceneObject& lab) {
             const auto set = Set::Load("lab");
             set->AddObjects(lab);
             lab.Add<Place>(set->GetBounds(), [set] { return set->MakeScenery(); }, kHaze);

             AddHum(*lab.FindChild("FailingTube"), "tube_hum", {.volume = 0.35f, .range = 9});
             WirePortal(lab);
             WireComputer(lab);
             WireSalesRoom(lab);
             WireSmoke(lab);
             WireHighQualityDressing(lab);
         }});
}

} // namespace drennholt
