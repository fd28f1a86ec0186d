#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Singleton.h"
#include "game/run/RoomLevel.h"
#include "net/session/NetworkBehaviour.h"

#include <array>

namespace drennholt {

class ButtonMove;
class RoundManager;
class ScreenMessageInteract;

/// The portal between the lab and the level, with its lever. It shares the round controller's object, and so
/// its authority, which decides; every peer plays the door and its sequences from the shared state.
///
/// A lever press opens a shut portal and closes an open one; while the door moves, or while somebody works a
/// lab machine or the sales area is open, it is refused. The door opens in 22 s. Closing ends the day at
/// once, brings players back, and 21 s later clears the level of what was not brought to the lab.
class OpenPortal : public NetworkBehaviour, public Singleton<OpenPortal> {
public:
    static constexpr double kOpeningSeconds = 22;
    // The closing sequence, step by step: the board, the reset, the days left, and the clean-up.
    static constexpr double kBoardDelay = 12;
    static constexpr double kResetDelay = 3;
    static constexpr double kDaysLeftDelay = 4;
    static constexpr double kCleanUpDelay = 2;
    static constexpr double kClosingSeconds = kBoardDelay + kResetDelay + kDaysLeftDelay + kCleanUpDelay;

    enum class State { Shut, Opening, Open, Closing };

    /// As this peer sees the shared flags.
    State CurrentState() const;
    /// The prompt's term for the state.
    std::string_view PromptTerm() const;

    /// The lever, pressed by this peer's player.
    void Interaction();
    /// Closes an open portal that is not moving, without the lever: the run clock and everyone's death.
    void ForceEndGate();
    void ClosePortal();
    /// The lever's open or close, once the player stands at it.
    void PortalInteract();
    /// The open or close broadcast, from the authority only.
    void GateOpenCall() { InteractionRPC(); }
    /// The lever's sequence from the player's move on, without its checks.
    void TeleportPlayerButton();
    /// Deactivates the rooms behind the door and despawns, from the level, what this peer holds: items,
    /// enemies, and through `RoundEvents::levelCleared` what they left.
    void DeactivateAllRoomsDeleteItems();

    Networked<RoomLevel> SelectedRoom{this, "SelectedRoom", &OpenPortal::RoomLevelChanged};
    Networked<bool> DoorOpen{this, "DoorOpen", &OpenPortal::DoorStateChanged};
    Networked<bool> levelGenerated{this, "levelGenerated"};

    Rpc<> RequestInteractRPC{this, From::Anyone, To::StateAuthority, &OpenPortal::PortalInteract};
    Rpc<> InteractionRPC{this, From::StateAuthority, To::All, &OpenPortal::OnInteraction};
    Rpc<> ClosePortalRPC{this, From::StateAuthority, To::All, &OpenPortal::OnClosePortal};
    Rpc<> RequestClosePortalRPC{this, From::Anyone, To::StateAuthority, &OpenPortal::ClosePortal};
    Rpc<> RequestInteractionRPC{this, From::Anyone, To::StateAuthority, &OpenPortal::ForceEndGate};

    /// With true as the door begins to open, with false as it begins to close: its looks follow.
    Signal<bool> doorAnimated;

    // Set by the scene.
    /// Blocks the doorway while the portal is not open.
    Ref<Collider> portalCollider;
    Ref<ButtonMove> buttonPress;
    /// What is seen behind the door, one for each level in the order of `RoomLevel`.
    std::array<Ref<SceneObject>, 6> rooms;
    Ref<AudioSource> portalAS;
    AudioClipPtr portalOpenClip;
    AudioClipPtr portalCloseClip;
    Ref<ScreenMessageInteract> portalButtonText;
    bool debugMode = false;

private:
    static constexpr double kSmoothMoveSeconds = 0.1;
    static constexpr double kPressDelay = 0.5;
    static constexpr double kControlsDelay = 1;
    static constexpr double kLeverDelay = 1;
    static constexpr double kAdDelay = 3;
    static constexpr double kAdTimeout = 15;

    void OnCreate() override;
    void OnStateAuthorityChanged() override;

    void StartButton();
    Routine TeleportRoutine();
    Routine DelayPress();
    Routine ReturnControls();
    void OnInteraction();
    void OnClosePortal();
    void DoorStateChanged();
    void RoomLevelChanged();
    void ActivateRoom(RoomLevel level);
    void DeactivateRooms();
    Routine OpenPortalRoutine();
    Routine ClosePortalRoutine();
    bool IsSinglePlayerRunner() const;
    Routine DelayADS();
    void RefreshPrompt();
    void Track(std::string_view action) const;
    void Diagnostic(std::string_view line) const;

    Ref<RoundManager> roundTest;
    /// The door's opening or closing sequence, as this peer plays it.
    RoutineHandle doorSequence;
    /// The closing sequence's round reset, as this peer has seen it: whether its own sequence has come to the
    /// step, and whether the reset has been broadcast since the door began to shut. A new holder owes the
    /// reset when the step has passed here and nobody's reset has come.
    bool closingResetDue = false;
    bool closingResetHeard = false;
};

/// On the lever: hands a press to the portal.
class PortalLever : public Component {
public:
    PortalLever();

private:
    void Press();
};

} // namespace drennholt
