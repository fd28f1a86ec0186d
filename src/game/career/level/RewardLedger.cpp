/*
 * Moves a level's rewards from pending to claimed by way of two flags in the preferences, and pays
 * them on that step. MarkPending opens a reward, LowestClaimable finds the next one to offer, and
 * Claim closes and pays it. The ledger holds no state of its own beyond its key prefixes, the
 * track's getter and the limit on grants, so the same code serves both kinds of reward.
 */
#include "game/career/level/RewardLedger.h"

#include "engine/scene/Device.h"
#include "game/career/CareerEvents.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

/// Everybody starts at level 1, so nobody reaches it.
constexpr int kFirstRewardedLevel = 2;

// Levels below 1 share the key of level 1.
std::string KeyOf(std::string_view prefix, int level) {
    return fmt::format("{}{}", prefix, std::max(1, level));
}

} // namespace

std::string RewardLedger::PendingKey(int level) const {
    return KeyOf(pendingKeyPrefix, level);
}

std::string RewardLedger::ClaimedKey(int level) const {
    return KeyOf(claimedKeyPrefix, level);
}

bool RewardLedger::IsPending(int level) const {
    return Prefs().GetInt(PendingKey(level)) == 1;
}

bool RewardLedger::IsClaimed(int level) const {
    return Prefs().GetInt(ClaimedKey(level)) == 1;
}

void RewardLedger::SetFlags(int level, bool pending, bool claimed) const {
    Prefs().SetInt(ClaimedKey(level), claimed ? 1 : 0);
    Prefs().SetInt(PendingKey(level), pending ? 1 : 0);
}

// A level that is already pending gives true again, so the result does not mean that the flag was
// new.
bool RewardLedger::MarkPending(const CompanyCareerTrack& track, int level) const {
    if (!HasRewards(track, level) || IsClaimed(level))
        return false;
    Prefs().SetInt(PendingKey(level), 1);
    return true;
}

void RewardLedger::ClearPending(int level) const {
    Prefs().SetInt(PendingKey(level), 0);
    PublishCompanyLevelKeys();
}

std::optional<int> RewardLedger::LowestClaimable(const CompanyCareerTrack& track, int upToLevel) const {
    for (int level = kFirstRewardedLevel; level <= upToLevel; ++level)
        if (IsStillClaimable(track, level))
            return level;
    return std::nullopt;
}

bool RewardLedger::Claim(const CompanyCareerTrack& track, int level) const {
    if (level < kFirstRewardedLevel || !IsStillClaimable(track, level))
        return false;

    // Ahead of paying, which calls listeners: one that claimed again would be paid again.
    SetFlags(level, /*pending=*/false, /*claimed=*/true);
    RewardGrants grants = (track.*grantsAt)(level);
    // Cuts the list to what may be paid, or pads it with grants that have no reward and are
    // skipped below. With a limit of 2, four grants become the first two. The list is a copy, so
    // the track keeps its own.
    grants.resize(mostGrants);
    for (const CompanyLevelRewardGrantDefinition& grant : grants)
        if (grant.IsValid())
            grant.reward->Claim(grant.amount);
    PublishCompanyLevelKeys();
    return true;
}

bool RewardLedger::HasRewards(const CompanyCareerTrack& track, int level) const {
    return HasClaimableReward((track.*grantsAt)(level), mostGrants);
}

// Not a plain query: a pending level with nothing left to pay is cleared and published here. It is
// not marked as claimed, so MarkPending can open it again once the track has rewards for it.
bool RewardLedger::IsStillClaimable(const CompanyCareerTrack& track, int level) const {
    if (!IsPending(level) || IsClaimed(level))
        return false;
    if (HasRewards(track, level))
        return true;
    ClearPending(level);
    return false;
}

void PublishCompanyLevelKeys() {
    PlayerPrefsSaveScheduler::RequestSave();
    Service<CareerEvents>().companyLevelSaved();
}

} // namespace drennholt
