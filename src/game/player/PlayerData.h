#pragma once

#include "net/session/NetworkBehaviour.h"

#include <string_view>

namespace drennholt {

/// What stands for a player in a room until their character does: their name, company level and rank, as
/// the owner's profile has them. Only the owner writes; every in-room panel reads.
///
/// The unranked default is longer than a field, so it travels as two empty texts, which every reader turns
/// back into the default.
class PlayerData : public NetworkBehaviour {
public:
    static constexpr int kDefaultCompanyLevel = 1;
    static constexpr std::size_t kTextCapacity = 16;

    bool IsLobbyIdentity() const { return lobbyIdentity; }

    /// The first valid lobby identity of `runner` that stands for `player`; none for `kNoPlayer`.
    static PlayerData* FindLobbyIdentity(const NetworkRunner* runner, PlayerId player);

    /// On the owner only: writes the four fields from the saved name and the career.
    void RefreshLocalLobbyProfile();

    bool lobbyIdentity = true;

    NetworkedText<kTextCapacity> Nickname{this, "Nickname"};
    Networked<int> CompanyLevel{this, "CompanyLevel", kDefaultCompanyLevel};
    NetworkedText<kTextCapacity> CompanyRankId{this, "CompanyRankId"};
    NetworkedText<kTextCapacity> CompanyRankName{this, "CompanyRankName"};

private:
    void OnSpawned() override;
};

} // namespace drennholt
