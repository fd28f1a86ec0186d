#pragma once

#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

namespace drennholt {

class NetworkRunner;

/// The main menu: its page, the panels that open from it, the camera between its two viewpoints, the lobby's
/// gate, and the start of a game for one. Full-page transitions run one at a time, and a press during one is
/// ignored; the pop-in panels are not held up by them. The skin shop of the scene, if any, is started as its
/// page comes in and told when it has gone; a purchase short of gold or silver opens the store on that tab.
class MenuController : public Component, public Singleton<MenuController> {
public:
    static constexpr float kTransitionSeconds = 0.5f;
    /// Scaled seconds after the menu starts.
    static constexpr double kRatePromptDelay = 5;
    static constexpr std::string_view kSinglePlayerSession = "SinglePlayerSession";

    /// The saved name with markup off, or "Player".
    void UpdateNameText();
    void OpenGold();
    void OpenSilver();

    // For the scene's buttons.
    void OpenLobbyPanel();
    void OpenStore();
    void CloseStore();
    void ShowAdsPanel();
    void HideAdsPanel();
    void ShowConfigurationPanel();
    void HideConfigurationPanel();
    void OpenNameChange();
    void CloseNameChange();
    void ShowConfiguration();
    void CloseConfiguration();
    void ShowAdsMenu();
    void HideAdsMenu();
    void OpenSkinPanel();
    void CloseSkinPanel();
    void OpenUpgradePanel();
    void CloseUpgradePanel();
    void SetNewName();
    void OpenDiscord();
    void OpenSteam();
    void OpenInstagram();
    void MoveCameraToMainPosition() const;
    void MoveCameraToSkinPosition() const;
    void ResetUIPositions() const;
    void OnSinglePlayerStart();

    bool IsBusy() const { return menuBusy; }

    /// The build index of the scene in which the game is played.
    int gameplayScene = 2;
    Ref<Button> singlePlayerStartButton;
    /// Opens the lobby, once the tutorial is done.
    Ref<Button> multiplayerStartButton;
    Ref<SceneObject> panelLobby;
    Ref<SceneObject> panelNameChange;
    Ref<SceneObject> nameChangeObject;
    Ref<Label> nameText;
    /// Kept clean as it is typed by the `CharacterLimit` on it.
    Ref<InputField> nameInput;
    Ref<SceneObject> cameraObject;
    Ref<SceneObject> cameraMainPosition;
    Ref<SceneObject> cameraSkinPosition;
    std::vector<Ref<AnchoredRect>> toMoveLeft;
    std::vector<Ref<AnchoredRect>> toMoveRight;
    std::vector<Ref<AnchoredRect>> toMoveUp;
    std::vector<Ref<CanvasGroup>> fadeOutObjects;
    Ref<SceneObject> mainPanel;
    Ref<SceneObject> panelStore;
    Ref<SceneObject> objectStore;
    Ref<SceneObject> goldPanel;
    Ref<SceneObject> silverPanel;
    Ref<SceneObject> skinPanel;
    Ref<AnchoredRect> skinPageObject;
    Ref<SceneObject> upgradePanel;
    Ref<AnchoredRect> upgradePageObject;
    Ref<SceneObject> adsPanel;
    Ref<SceneObject> adsObject;
    Ref<SceneObject> configurationsPanel;
    Ref<SceneObject> configurationObject;
    /// Off until the tutorial is done.
    std::vector<Ref<Button>> buttonsDeactivate;
    /// Points the first-time player at the single-player button.
    Ref<SceneObject> fingerTutorial;

private:
    using Steps = Routine (MenuController::*)();

    void OnCreate() override;
    void OnStart() override;

    void AskForMicrophone() const;
    Routine ShowRatePrompt() const;

    static void PopIn(const Ref<SceneObject>& panel, const Ref<SceneObject>& box);
    static void PopOut(const Ref<SceneObject>& panel, const Ref<SceneObject>& box);
    static void RecordStoreTab(std::string_view tab);
    static void RecordEquippedSkin();
    /// While the reward feedback plays, the ads page neither opens nor closes.
    static bool RewardEffectPlaying();

    /// Runs a full-page transition, unless one is running.
    void Transition(Steps steps);
    Routine RunTransition(Steps steps);
    Routine HideMainPage();
    Routine ShowMainPage();
    void StartCameraMove(const Ref<SceneObject>& viewpoint) const;
    Routine MoveCamera(Ref<SceneObject> viewpoint) const;
    Routine SlideIn(Ref<SceneObject> panel, Ref<AnchoredRect> page, bool startsSkinShop = false);
    Routine SlideOut(Ref<SceneObject> panel, Ref<AnchoredRect> page);

    Routine ToConfiguration();
    Routine FromConfiguration();
    Routine ToAds();
    Routine FromAds();
    Routine ToSkins();
    Routine FromSkins();
    Routine ToUpgrades();
    Routine FromUpgrades();

    Routine StartSinglePlayerGame();

    bool menuBusy = false;
    bool singlePlayerStarting = false;
    Ref<NetworkRunner> runner;
    std::vector<Vec2> leftStarts;
    std::vector<Vec2> rightStarts;
    std::vector<Vec2> upStarts;
    Vec2 leftTarget{};
    Vec2 rightTarget{};
    Vec2 upTarget{};
};

} // namespace drennholt
