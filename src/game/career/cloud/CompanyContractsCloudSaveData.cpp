/*
 * Carries the contracts' preferences to and from one record, and joins two such records when the
 * cloud and the device disagree. FromLocalState, Apply and Merge all loop over kSets and kCounts,
 * so an entry there is saved, restored and merged alike, but it also needs a line in kForEachField
 * to reach the JSON text. Merge first looks for a side that was merely started since the base and
 * strips it of what the other side has. Then it merges the two sets as lists and the counts one by
 * one.
 */
#include "game/career/cloud/CompanyContractsCloudSaveData.h"

#include "game/career/cloud/CloudRecordJson.h"
#include "game/career/cloud/ContractMerge.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/cloud/CloudSection.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

using Record = CompanyContractsCloudSaveData;

// Takes the record as `auto&`, so one list serves both the record being filled and the const one
// being written. The names are the keys of the stored text, so a renamed one no longer matches
// records saved before.
constexpr auto kForEachField = [](auto& record, auto visit) {
    visit("version", record.version);
    visit("savedAtUtcTicks", record.savedAtUtcTicks);
    visit("dailyStatesJson", record.dailyStatesJson);
    visit("weeklyStatesJson", record.weeklyStatesJson);
    visit("nextDailyResetUtcTicks", record.nextDailyResetUtcTicks);
    visit("nextWeeklyResetUtcTicks", record.nextWeeklyResetUtcTicks);
    visit("dailyRerollTokens", record.dailyRerollTokens);
    visit("dailyResetTokens", record.dailyResetTokens);
    visit("weeklyRerollTokens", record.weeklyRerollTokens);
    visit("weeklyResetTokens", record.weeklyResetTokens);
    visit("generationSalt", record.generationSalt);
    visit("hasMultiplayerAvailable", record.hasMultiplayerAvailable);
    visit("multiplayerAvailable", record.multiplayerAvailable);
    visit("lastAutoCheckInUtcDate", record.lastAutoCheckInUtcDate);
};

// Ties one set's preference keys to the record's fields for it. Member pointers let the same loop
// work on the cloud's, the cached, the base and the merged record.
struct SetFields {
    ContractSetKeys keys;
    std::string Record::* states;
    UtcTicks Record::* nextReset;
};

constexpr std::array<SetFields, 2> kSets{{
    {kDailyContractKeys, &Record::dailyStatesJson, &Record::nextDailyResetUtcTicks},
    {kWeeklyContractKeys, &Record::weeklyStatesJson, &Record::nextWeeklyResetUtcTicks},
}};

struct CountField {
    std::string_view key;
    int Record::* count;
    /// Tokens are gained and spent; the salt only marks which draw came last.
    bool isTally = true;
};

constexpr std::array<CountField, 5> kCounts{{
    {kDailyContractKeys.rerollTokens, &Record::dailyRerollTokens},
    {kDailyContractKeys.resetTokens, &Record::dailyResetTokens},
    {kWeeklyContractKeys.rerollTokens, &Record::weeklyRerollTokens},
    {kWeeklyContractKeys.resetTokens, &Record::weeklyResetTokens},
    {kGenerationSaltKey, &Record::generationSalt, false},
}};

// Falls back on loading a catalog, since a merge may run before the contracts' manager exists or
// has its own.
std::shared_ptr<const CompanyContractCatalog> CatalogInUse() {
    const CompanyContractsManager* contracts = CompanyContractsManager::instance();
    return contracts && contracts->Catalog() ? contracts->Catalog() : CompanyContractCatalog::Load();
}

// Plain text order is date order here, because the keys are year, month and day in fixed width:
// "20270101" is above "20261231". A blank key loses to any other. The result refers to one of the
// arguments, so it must not outlive them.
const std::string& GetLaterDateKey(const std::string& cloud, const std::string& cached) {
    return IsBlank(cloud) || (!IsBlank(cached) && cached > cloud) ? cached : cloud;
}

// A list that cannot be read counts as empty.
ContractStates StatesOf(const Record& record, const SetFields& set) {
    return TryReadStateList(record.*set.states).value_or(ContractStates());
}

/// The state as it would be had the player done nothing but start the game.
CompanyContractState WithoutPlay(const CompanyContractState& state) {
    // Just the contract and its cadence carry over; claims, buckets and the time of assignment go
    // back to their defaults.
    CompanyContractState idle{.contractId = state.contractId, .cadence = state.cadence};
    // A check-in contract advances by the mere start of the game, so its progress stays. A
    // contract that the catalog does not know is treated like any other kind and loses its
    // progress.
    const CompanyContractDefinition* contract = CatalogInUse()->GetContract(state.contractId);
    if (contract && contract->objective.objectiveType == CompanyContractObjectiveType::DailyCheckIn) {
        idle.uniqueProgressValues = state.uniqueProgressValues;
        idle.progress = state.progress;
    }
    return idle;
}

// An unclaimed check-in contract at 1 shows no play, since WithoutPlay leaves it at 1 too; once
// claimed, it does.
bool ShowsPlay(const CompanyContractState& state) {
    return state.claimed || state.progress != WithoutPlay(state).progress;
}

bool WasPlayedSince(const Record& base, const Record& side, const SetFields& set) {
    const ContractStates states = StatesOf(side, set);
    // In another period the base's draws are no yardstick, so the side's own states have to show
    // the play.
    if (side.*set.nextReset != base.*set.nextReset)
        return std::ranges::any_of(states, ShowsPlay);
    // Within one period, a slot passes if it is unchanged or holds the same contract without play.
    // A different contract in the slot, as after a reroll, or a list of another length counts as
    // play.
    return !std::ranges::equal(states, StatesOf(base, set), [](const auto& now, const auto& before) {
        return now == before || (now.contractId == before.contractId && !ShowsPlay(now));
    });
}

// A count that moved either way is play, so spending a token counts as much as gaining one.
bool WasPlayedSince(const Record& base, const Record& side) {
    return std::ranges::any_of(kCounts, [&](auto field) { return side.*field.count != base.*field.count; }) ||
           std::ranges::any_of(kSets, [&](const SetFields& set) { return WasPlayedSince(base, side, set); });
}

/// Takes out of `idle` what `other` holds already, or has since spent.
void DropSharedPlay(Record& idle, const Record& other) {
    for (const SetFields& set : kSets) {
        // A set of another period stays as it is, since the list merge picks the later period by
        // itself. It also stays if the other side has no states, because then this is the only
        // copy.
        if (idle.*set.nextReset != other.*set.nextReset || StatesOf(other, set).empty())
            continue;
        // Losing the time of assignment matters as much as losing the progress: where the two
        // sides hold different contracts in a slot, the later draw wins, and that should be the
        // played side's.
        CompanyContractStateListWrapper list;
        std::ranges::transform(StatesOf(idle, set), std::back_inserter(list.states), WithoutPlay);
        idle.*set.states = list.ToJson();
    }
    // With no base in use, the larger count wins. If both had 5 tokens and the other side spent 3,
    // its 2 stands against 0 here and stays 2; a leftover 5 would bring the spent tokens back.
    for (const CountField& field : kCounts)
        idle.*field.count = 0;
}

} // namespace

Record Record::FromLocalState() {
    Record record{.savedAtUtcTicks = Time().UtcNow(),
                  .hasMultiplayerAvailable = true,
                  .multiplayerAvailable = Prefs().GetInt(kMultiplayerAvailableKey, 1),
                  .lastAutoCheckInUtcDate = Prefs().GetString(kLastCheckInKey)};
    for (const auto& [keys, states, nextReset] : kSets) {
        record.*states = Prefs().GetString(keys.states);
        // A missing or unreadable time becomes 0, which ranks before any real reset time when sets
        // are compared.
        record.*nextReset = ParseInteger(Prefs().GetString(keys.nextReset)).value_or(0);
    }
    for (const CountField& field : kCounts)
        record.*field.count = Prefs().GetInt(field.key);
    return record;
}

void Record::Apply() const {
    for (const auto& [keys, states, nextReset] : kSets) {
        Prefs().SetString(keys.states, this->*states);
        Prefs().SetString(keys.nextReset, std::to_string(this->*nextReset));
    }
    // A negative count in the record is stored as 0.
    for (const CountField& field : kCounts)
        Prefs().SetInt(field.key, std::max(0, this->*field.count));
    // A record that says nothing about this leaves the preference alone, so the field's default of
    // 1 cannot replace a stored 0.
    if (hasMultiplayerAvailable)
        Prefs().SetInt(kMultiplayerAvailableKey, multiplayerAvailable != 0 ? 1 : 0);
    Prefs().SetString(kLastCheckInKey, lastAutoCheckInUtcDate);
    PlayerPrefsSaveScheduler::RequestSave();

    // Must follow the writes above, since the manager reads the preferences again.
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->ReloadProgressFromExternalSave();
}

std::optional<Record> Record::TryRead(std::string_view text) {
    return career_json::ReadRecord<Record>(text, kForEachField);
}

std::string Record::ToJson() const {
    return career_json::WriteRecord(*this, kForEachField);
}

Record Record::Merge(Record cloud, Record cached, const std::optional<Record>& base) {
    // With no base, an empty record stands in for it, so any token or shown progress makes a side
    // count as played.
    const Record before = base.value_or(Record());
    // A side that was only started brings nothing of its own, and what it shares with the other is dropped
    // already: then the other's is all there is, and the base has nothing more to take out.
    const Record* common = base ? &*base : nullptr;
    // The cached side is tested first, so when neither side was played, the cloud's stays whole
    // and the cached one is stripped.
    if (!WasPlayedSince(before, cached)) {
        DropSharedPlay(cached, cloud);
        common = nullptr;
    } else if (!WasPlayedSince(before, cloud)) {
        DropSharedPlay(cloud, cached);
        common = nullptr;
    }

    // The version and the time stamp keep their defaults here; MergeSides sets both afterwards.
    Record merged{
        .hasMultiplayerAvailable = cloud.hasMultiplayerAvailable || cached.hasMultiplayerAvailable,
        .multiplayerAvailable = cloud.multiplayerAvailable != 0 || cached.multiplayerAvailable != 0 ? 1 : 0,
        .lastAutoCheckInUtcDate =
            GetLaterDateKey(cloud.lastAutoCheckInUtcDate, cached.lastAutoCheckInUtcDate),
    };
    for (const auto& [keys, states, nextReset] : kSets) {
        const auto commonSet =
            common ? std::optional<StoredContractSet>({common->*states, common->*nextReset}) : std::nullopt;
        merged.*states = MergeCompanyContractStateListJson({cloud.*states, cloud.*nextReset},
                                                           {cached.*states, cached.*nextReset}, commonSet,
                                                           *CatalogInUse());
        // When the periods differ and both sides have states, the list merge takes the later
        // period's, and this is the reset time that belongs to them.
        merged.*nextReset = std::max(cloud.*nextReset, cached.*nextReset);
    }
    for (const CountField& field : kCounts) {
        int Record::* const count = field.count;
        // From a base of 3, a side that gained 2 and holds 5 and a side that spent 1 and holds 2
        // give 5 + 2 - 3 = 4. The salt is no sum of gains, so its larger value is taken even with
        // a base.
        merged.*count = common && field.isTally ? AddBothCounts(cloud.*count, cached.*count, common->*count)
                                                : std::max(cloud.*count, cached.*count);
    }
    return merged;
}

} // namespace drennholt
