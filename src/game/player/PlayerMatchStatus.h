#pragma once

#include "net/session/NetworkBehaviour.h"
#include "net/session/Networked.h"

namespace drennholt {

/// Who a character is, and whether they live. Only the owner writes it.
class PlayerMatchStatus : public NetworkBehaviour {
public:
    static constexpr std::string_view kFallbackName = "Player";

    /// Neither dead nor dying. Safe to ask at any time: a character that is not in a session is not alive.
    bool IsAlive() const { return IsSpawned() && !playerDead && !inbetweenDeath; }

    /// Notes the cause of death, such as "Hound", in the owner's language. An unknown code is shown as it is.
    void SetDetail(std::string_view detailToAdd);

    Networked<bool> playerDead{this, "playerDead"};
    NetworkedText<16> playerName{this, "playerName"};
    NetworkedText<16> playerDetail{this, "playerDetail"};
    /// The dying phase. Clearing it ends the phase, and the player lives.
    Networked<bool> inbetweenDeath{this, "inbetweenDeath"};

private:
    void OnSpawned() override;
};

} // namespace drennholt
