#pragma once

#include "engine/scene/Singleton.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class FirstPersonController;
class SalesAreaManager;
struct Item;

/// The first single-player run teaches the loop in eight steps: look, walk, use the computer, scan and pick
/// up, sell, come back, open the portal. Each step waits for a flag that the scene's machines set when the
/// player does the thing. Once done it is never shown again on this device.
class TutorialManager : public Component, public Singleton<TutorialManager> {
public:
    /// By the local character at its spawn, alone.
    void StartTutorial(FirstPersonController& player);

    // Progress, set by the machines while `didTutorial` is clear.
    bool didTutorial = false;
    bool hasCameraMoved = false;
    bool usedComputer = false;
    bool leftComputer = false;
    bool pickedItem = false;
    bool almondPick = false;
    bool soldItem = false;
    bool returned = false;
    bool didSale = false;
    bool openedPortal = false;
    bool hasScanned = false;
    bool scanDouble = false;

    // Set by the scene.
    Ref<SceneObject> popUpTutorialScreen;
    Ref<SceneObject> popUpTutorialWalk;
    Ref<SceneObject> popUpTutorialComputer;
    Ref<SceneObject> popUpScan;
    Ref<SceneObject> sellItemPopup;
    Ref<SceneObject> popUpButtonPortal;
    Ref<SceneObject> fingerRight;
    Ref<SceneObject> fingerLeft;
    Ref<SceneObject> fingerScan;
    Ref<SceneObject> computerLocator;
    Ref<SceneObject> locatorSales;
    Ref<SceneObject> locatorSalesButton;
    Ref<SceneObject> buttonPortal;
    /// The item of the pick-up lesson, and where it appears.
    std::string almondWaterPrefab = "Almond";
    Ref<SceneObject> almondSpawnPosition;

    Ref<FirstPersonController> playerReference;

private:
    void OnCreate() override;
    Routine Steps();
    // The steps, in their order.
    Task<void> LookAround();
    Task<void> WalkToTheComputer();
    Task<void> ScanAndPickUp();
    Task<void> SellIt();
    Task<void> UnlockThePortal();
    void Report(std::string_view step, std::string_view action) const;
    /// The door that the sale's lesson opened on this peer alone.
    void ShutSalesDoor();

    Ref<SalesAreaManager> salesArea;
    bool salesDoorOpen = false;
    Quat initialCameraRotation = kNoRotation;
    Vec3 initialPlayerPosition{};
};

/// The angle between two turns in degrees, 0 when they are all but the same.
float TurnAngle(Quat from, Quat to);

} // namespace drennholt
