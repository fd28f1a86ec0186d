/*
 * Publishes the local profile to the room and finds the object that carries it for a given player.
 * On spawning, the state authority copies the saved name and the career's level and rank into the
 * networked fields, and the same refresh can be called again later. The lookup scans the world,
 * inactive objects included, and goes by runner and input authority.
 */
#include "game/player/PlayerData.h"

#include "engine/core/Text.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>

namespace drennholt {

namespace {

/// The unranked default goes out empty, which every reader turns back into the default.
std::string Travelling(std::string_view text, std::string_view defaultText) {
    return text == defaultText ? std::string() : std::string(text);
}

} // namespace

PlayerData* PlayerData::FindLobbyIdentity(const NetworkRunner* runner, PlayerId player) {
    if (!runner || player == kNoPlayer)
        return nullptr;
    for (PlayerData* identity : World().FindAll<PlayerData>(Inactive::Include)) {
        const Ref<NetworkObject>& object = identity->NetObject();
        // Validity is tested before the object is asked for its runner. The runner has to match
        // too, so that an identity from another session with the same player id is not taken.
        if (identity->IsLobbyIdentity() && object && object->IsValid() && object->Runner().Get() == runner &&
            object->InputAuthority() == player)
            return identity;
    }
    return nullptr;
}

void PlayerData::OnSpawned() {
    if (HasStateAuthority())
        RefreshLocalLobbyProfile();
}

void PlayerData::RefreshLocalLobbyProfile() {
    if (!IsSpawned() || !NetObject() || !NetObject()->IsValid() || !HasStateAuthority())
        return;
    Nickname = PlayerNameValidator::GetSavedDisplayName("Unknown");

    std::string rankId;
    std::string rankName;
    int level = kDefaultCompanyLevel;
    // Without a career the level stays 1 and both rank texts go out empty.
    if (const CompanyLevelManager* career = CompanyLevelManager::instance()) {
        const CompanyLevelSnapshot snapshot = career->GetSnapshot();
        // A level of 0 or below goes out as 1.
        level = std::max(1, snapshot.companyLevel);
        if (snapshot.currentRank) {
            rankId = snapshot.currentRank->RankId();
            rankName = snapshot.currentRank->RankName();
        } else {
            rankName = Trim(snapshot.CurrentRankName());
        }
    }
    CompanyLevel = level;
    CompanyRankId = Travelling(rankId, kUnrankedId);
    CompanyRankName = Travelling(rankName, kUnrankedName);
}

} // namespace drennholt
