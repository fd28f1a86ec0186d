#pragma once

#include "engine/animation/Animator.h"
#include "net/session/NetworkBehaviour.h"

#include <deque>

namespace drennholt {

/// Gives an animator, on every peer, the bools, integers and reals that it has on the state authority. The
/// game sets them on the animator as ever; what it sets on another peer does not stick. Reals are rounded to
/// 1/32.
class NetworkAnimator final : public NetworkBehaviour {
public:
    explicit NetworkAnimator(Animator& animator);

    /// On the state authority it fires on every peer, and elsewhere on that peer alone. A trigger that is set
    /// on the animator itself never travels, so that an RPC's body can fire one.
    void SetTrigger(std::string_view name);

    const Ref<Animator> animator;

private:
    void OnSpawned() override;
    /// What the last holder wrote as it gave way has not been shown yet.
    void OnStateAuthorityChanged() override { ShowAll(); }
    void OnValueChanged();
    void OnTrigger(int parameter);

    bool IsTrigger(int parameter) const;
    /// Makes the property and the parameter agree, whichever of them counts here.
    void Match(int parameter);
    void Show(int parameter);
    void ShowAll();

    /// By the index of the parameter.
    std::deque<Networked<float>> values;
    Rpc<int> TriggerRpc{this, From::StateAuthority, To::All, &NetworkAnimator::OnTrigger};
};

} // namespace drennholt
