#pragma once

#include "engine/animation/Animator.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Rpc.h"

#include <map>

namespace drennholt {

// The codes of the items that do something in the hand.
inline constexpr std::string_view kBaseballBatCode = "BaseballBat";
inline constexpr std::string_view kFlashlightCode = "Flashlight";
inline constexpr std::string_view kMusicRadioCode = "MusicRadio";
inline constexpr std::string_view kWalkieTalkieCode = "WalkieTalkie";

/// Shows what a character has in its hand, on every peer. One who joins later sees it from the next change.
class HeldItems : public NetworkBehaviour {
public:
    // On the owner.
    void ActivateItem(const std::string& itemCode);
    void DeactivateAllItems() { RPC_DeactivateAllItems(); }

    /// The item's code, or empty.
    const std::string& CurrentHoldItem() const { return currentHoldItem; }

    Signal<> changed;

    /// By item code, and inactive.
    std::map<std::string, Ref<SceneObject>, std::less<>> models;
    Ref<Animator> anim;

private:
    bool Recognizes(std::string_view itemCode) const;
    void OnActivateItem(const std::string& itemCode);
    void OnDeactivateAllItems();

    Rpc<std::string> RPC_ActivateItem{this, From::StateAuthority, To::All, &HeldItems::OnActivateItem};
    Rpc<> RPC_DeactivateAllItems{this, From::StateAuthority, To::All, &HeldItems::OnDeactivateAllItems};

    std::string currentHoldItem;
};

} // namespace drennholt
