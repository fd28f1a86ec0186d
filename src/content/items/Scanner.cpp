#include "content/items/Scanner.h"

#include "content/items/MarkerTags.h"
#include "content/ui/Hud.h"
#include "engine/model/Model.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Stack.h"
#include "game/items/ScanningSystem.h"
#include "game/player/Layers.h"

namespace drennholt {

namespace {

using namespace theme;

/// As far as the wave gets.
constexpr float kRange = 21;

void AddTotal(SceneObject& main, ScanningSystem& scanner) {
    SceneObject& panel =
        AddImage(main, "ScanTotal", kSmoke, Plate(), Placement::At(anchor::kTop, {0, -kMargin})).Object();
    panel.Add<Row>(kSmallGap, Vec2(kGap, kSmallGap)).stretches = false;
    AddText(panel, "Caption", "Items/ScanTotal", kCaption.Colored(kPaper));
    SceneObject& amount = AddRow(panel, "Amount", {}, 0);
    AddText(amount, "Sign", "Items/Currency", kFigure.Colored(kAmber));
    scanner.totalValue = AddText(amount, "Value", "", kFigure.Colored(kAmber));
    scanner.totalValuePanel = panel;
}

} // namespace

void WireScanner(const PlayerHud& hud, SceneObject& camera) {
    SceneObject& object = camera.AddChild("Scanner");
    ScanningSystem& scanner = object.Add<ScanningSystem>();

    auto& sensor = object.Add<LineOfSightSensor>(kRange, kInteractionLayer);
    sensor.blockingLayers = Layer::Default;
    scanner.sensor = sensor;
    // It finds what the player sees, and no more: what it counts is what its markers show.
    scanner.view = *camera.Get<Camera>();

    scanner.scanObject = object.AddChild("Wave");
    AddModel(*scanner.scanObject, "scanner-wave").castsShadow = false;
    scanner.activationSound = object.Add<AudioSource>(SoundSettings{.positional = false});
    scanner.scanSound = AudioClip::Load("scanner_ping");
    scanner.sumSound = AudioClip::Load("scanner_sum");

    scanner.scanImage = AddImage(hud.main, "ScanFlash", kAmber);
    scanner.scanImage->Object().SetSiblingIndex(0);
    AddTotal(hud.main, scanner);
    AddTouchButton(hud.touchControls, "Scan", ScanningSystem::kKey, Icon("scan"), anchor::kBottomRight,
                   {-80, 315});
    AddKeyHint(hud.keyHints, ScanningSystem::kKey, "Items/Scan");

    // Last, once every button of the HUD is there.
    MarkerTags& tags = object.Add<MarkerTags>();
    tags.keepClear.emplace_back(hud.main.FindChild("HotBar"));
    for (Button* button : hud.main.GetAllInChildren<Button>(Inactive::Include))
        tags.keepClear.emplace_back(button->Object());
}

} // namespace drennholt
