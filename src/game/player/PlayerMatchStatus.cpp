/*
 * Fills in the owner's name at spawn and turns codes for a cause of death into translated text.
 */
#include "game/player/PlayerMatchStatus.h"

#include "game/profile/PlayerNameValidator.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

namespace {

struct DeathCause {
    std::string_view code;
    std::string_view term;
};

// A new cause needs a row here as well as a translation, even where code and term are the same, as
// for LeftBehind.
constexpr DeathCause kDeathCauses[] = {
    {"LeftBehind", "LeftBehind"},
    {"Almostleft", "Almostleft"},
    {"Smiler", "SmilerDeath"},
    {"BoneThief", "BoneThiefDeath"},
    {"Hound", "HoundDeath"},
    {"SkinStealer", "SkinStealerDeath"},
    {"Scratcher", "ScratcherDeath"},
    {"Statue", "StatueDeath"},
    {"Partygoer", "PartygoerDeath"},
    {"Bacteria", "BacteriaDeath"},
    {"CeilingHider", "CeilingHiderDeath"},
    {"DeathMoth", "DeathMothDeath"},
};

} // namespace

void PlayerMatchStatus::SetDetail(std::string_view detailToAdd) {
    // The match is exact: "Hound" is stored as the translation of HoundDeath, while "hound" is
    // stored unchanged.
    const auto* cause = std::ranges::find(kDeathCauses, detailToAdd, &DeathCause::code);
    playerDetail = cause == std::end(kDeathCauses) ? std::string(detailToAdd) : Translate(cause->term);
}

void PlayerMatchStatus::OnSpawned() {
    if (HasStateAuthority())
        playerName = PlayerNameValidator::GetSavedDisplayName(kFallbackName);
}

} // namespace drennholt
