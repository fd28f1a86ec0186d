#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Listeners.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class PartygoerAI;

/// A balloon that a partygoer leaves where it stops. A player who walks into it pops it, and the partygoer
/// that left it, when it is following somebody, turns on whoever did. It goes with the level.
///
/// Only the peer that left it knows its partygoer, so its pops start a chase only while that peer holds it.
class PartyBalloon : public NetworkBehaviour, public TriggerListener {
public:
    static constexpr float kDespawnDelay = 0.4f;

    Networked<bool> exploded{this, "exploded"};
    Rpc<> RPC_ExplodeSound{this, From::StateAuthority, To::All, &PartyBalloon::PlayExplodeSound};

    /// Set on the peer that spawned it.
    Ref<PartygoerAI> owner;
    // Set by the template.
    Ref<AudioSource> explodeSound;

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    bool Decides() const;
    void PlayExplodeSound();
    Routine DespawnSoon();
    void DespawnWithLevel();
};

} // namespace drennholt
