#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Ease.h"
#include "engine/ui/Button.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class SaleManager;

/// The computer at the sales room's door. Its press opens the sales area, after a confirmation on the
/// presser's screen, or closes it again; a closing ends a day of the quota cycle.
///
/// Both go through this object's state authority, which alone decides whether the area is open: so two
/// players who press together close it, and end the day, once.
class SalesAreaManager : public NetworkBehaviour {
public:
    void Interaction();
    void OnAccept();
    void OnDecline();
    void DecreaseDay();
    void OpenSalesDoor();
    void CloseSalesDoor();
    /// The door's move and sound on this peer alone, for the tutorial.
    void DoorOpenLocal();
    void DoorCloseLocal();
    void CloseComputerSales();
    void ShowSalesInteractionError() const;

    /// Set by the tutorial: the confirmation then opens nothing.
    bool tutorial = false;

    // Set by the scene.
    Ref<Button> acceptButton;
    Ref<Button> declineButton;
    Ref<SceneObject> panelComputer;
    Ref<AudioSource> audioSource;
    /// The door slides between where it stands at creation and that plus `moveValue`.
    Ref<SceneObject> toMoveObject;
    Vec3 moveValue{};
    float duration = 1;
    Ease easeType = Ease::Linear;

    /// Whether the area is open as this object's authority has decided.
    Networked<bool> areaOpen{this, "areaOpen"};

    Rpc<> RequestDecreaseDayRPC{this, From::Anyone, To::StateAuthority, &SalesAreaManager::DecreaseDay};
    Rpc<> RequestOpenDoorRPC{this, From::Anyone, To::StateAuthority, &SalesAreaManager::OpenSalesDoor};
    Rpc<> RequestCloseDoorRPC{this, From::Anyone, To::StateAuthority, &SalesAreaManager::CloseSalesDoor};
    Rpc<> DoorOpenRPC{this, From::StateAuthority, To::All, &SalesAreaManager::OnDoorOpen};
    Rpc<> DoorCloseRPC{this, From::StateAuthority, To::All, &SalesAreaManager::OnDoorClose};
    Rpc<> RequestOpenAreaRPC{this, From::Anyone, To::StateAuthority, &SalesAreaManager::OpenArea};
    Rpc<> RequestCloseAreaRPC{this, From::Anyone, To::StateAuthority, &SalesAreaManager::CloseArea};

private:
    void OnCreate() override;
    bool LabIsBusy() const;
    void OpenArea();
    void CloseArea();
    void OnRoundReset();
    void OnDoorOpen() { MoveDoor(true); }
    void OnDoorClose();
    void MoveDoor(bool open);

    Vec3 closedPosition{};
};

/// The sale counter: its press puts the selected item of the hot bar into the sales area.
class SaleAreaInteract : public NetworkBehaviour {
public:
    /// What its prompt says with something in hand, as does that of anything lying on it.
    static constexpr std::string_view kPlaceTerm = "Prompts/SaleCounter";

    /// Also when the player presses at something lying on it with something in hand.
    void Interaction();
    /// What its prompt says: what a press does with something in hand, and what it needs with nothing.
    std::string_view PromptTerm() const;

    std::vector<Ref<SceneObject>> saleAreaSpawns;

private:
    void OnCreate() override;

    Ref<SaleManager> saleManager;
};

/// A push button; the sales button starts a sale. The press plays on the button's state authority.
class ButtonmoveMultiplayer : public NetworkBehaviour {
public:
    void Interaction();
    void InteractionRpc();

    bool isSalesButton = false;
    Ref<SceneObject> toMoveObject;
    Vec3 moveValue{};
    float duration = 1;
    Ease easeType = Ease::Linear;
    Ref<AudioSource> audioSource;
    AudioClipPtr interactionSound;

    Rpc<> RPCRequestButtonInteraction{this, From::Anyone, To::StateAuthority,
                                      &ButtonmoveMultiplayer::InteractionRpc};

private:
    void OnCreate() override;

    bool duringInteraction = false;
    Vec3 restPosition{};
};

} // namespace drennholt
