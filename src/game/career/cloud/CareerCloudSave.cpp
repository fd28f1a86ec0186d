#include "game/career/cloud/CareerCloudSave.h"

#include "game/career/CareerEvents.h"
#include "game/career/ScopedFlag.h"
#include "game/career/cloud/CompanyContractsCloudSaveData.h"
#include "game/career/cloud/CompanyLevelCloudSaveData.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/cloud/CloudSaveEvents.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"

namespace drennholt {

namespace {

template <class Record>
std::string CachedText() {
    return Cloud().Get<std::string>(Record::kCloudKey).value_or("");
}

/// The managers also save when nothing has happened, as the game quits or loses the focus. A new time stamp
/// alone would make that a change, and then a conflict in which the same progress is counted twice.
template <class Record>
bool DiffersFromCache(Record record) {
    const std::optional<Record> cached = Record::TryRead(CachedText<Record>());
    if (cached)
        record.savedAtUtcTicks = cached->savedAtUtcTicks;
    return record != cached;
}

template <class Record>
struct MergedSides {
    std::optional<Record> cloud;
    std::optional<Record> cached;
    Record merged;
};

template <class Record>
MergedSides<Record> MergeSides(const CloudConflict<std::string>& sides) {
    MergedSides<Record> result{Record::TryRead(sides.cloud), Record::TryRead(sides.cached)};
    const std::optional<Record> base = sides.base ? Record::TryRead(*sides.base) : std::nullopt;

    const std::optional<Record>& cloud = result.cloud;
    const std::optional<Record>& cached = result.cached;
    result.merged = cloud && cached ? Record::Merge(*cloud, *cached, base)
                                    : cloud.value_or(cached.value_or(Record::FromLocalState()));
    result.merged.version = Record().version;
    result.merged.savedAtUtcTicks = Time().UtcNow();
    return result;
}

} // namespace

void CareerCloudSave::OnCreate() {
    CareerEvents& career = Service<CareerEvents>();
    career.contractsSaved.Connect(this, &CareerCloudSave::UpdateCompanyContractsCloudSaveFromLocalState);
    career.companyLevelSaved.Connect(this, &CareerCloudSave::UpdateCompanyLevelCloudSaveFromLocalState);

    // The level comes first, since it decides which contracts can be drawn.
    CloudSaveEvents& mirror = Service<CloudSaveEvents>();
    mirror.synchronized.Connect(this, &CareerCloudSave::SeedAndLoad<CompanyLevelCloudSaveData>);
    mirror.synchronized.Connect(this, &CareerCloudSave::SeedAndLoad<CompanyContractsCloudSaveData>);
    mirror.keyChanged.Connect(this, &CareerCloudSave::Resolve<CompanyLevelCloudSaveData>);
    mirror.keyChanged.Connect(this, &CareerCloudSave::Resolve<CompanyContractsCloudSaveData>);
}

void CareerCloudSave::UpdateCompanyContractsCloudSaveFromLocalState() {
    Update<CompanyContractsCloudSaveData>("set_contracts", "company_contracts");
}

void CareerCloudSave::UpdateCompanyLevelCloudSaveFromLocalState() {
    Update<CompanyLevelCloudSaveData>("set_company_level", "company_level");
}

template <class Record>
void CareerCloudSave::Update(std::string_view analyticsAction, std::string_view analyticsArea) {
    if (isApplyingExternalCloudSave)
        return;
    if (const Record record = Record::FromLocalState(); DiffersFromCache(record))
        Cloud().Set(Record::kCloudKey, record.ToJson());

    CloudSavingManagerEK* mirror = CloudSavingManagerEK::instance();
    if (mirror && CloudStore::IsAvailable()) {
        mirror->SaveData();
        FirebasePlayerAnalytics::TrackCloudSaveEvent(analyticsAction, "queued", analyticsArea);
    }
}

template <class Record>
void CareerCloudSave::SeedAndLoad() {
    if (!Cloud().Snapshot().contains(Record::kCloudKey)) {
        Cloud().Set(Record::kCloudKey, Record::FromLocalState().ToJson());
        LogDebug("CloudSaveManager: Seeded missing {} cloud save from local progress.", Record::kLogName);
    }
    if (const std::optional<Record> record = Record::TryRead(CachedText<Record>())) {
        Apply(*record);
        LogDebug("CloudSaveManager: Loaded {} from cloud.", Record::kLogName);
    } else {
        LogWarning("CloudSaveManager: {} cloud save is empty or invalid; keeping local progress.",
                   Record::kLogTitle);
    }
}

template <class Record>
void CareerCloudSave::Resolve(const std::string& key) {
    if (key != Record::kCloudKey)
        return;
    // With no pair to read, the cloud's side is not a text at all.
    const CloudConflict<std::string> ownSideOnly{"", Record::FromLocalState().ToJson()};
    const MergedSides<Record> sides =
        MergeSides<Record>(Cloud().Conflict<std::string>(key).value_or(ownSideOnly));
    Cloud().Set(key, sides.merged.ToJson());
    if constexpr (std::is_same_v<Record, CompanyLevelCloudSaveData>)
        ApplyMergedLevel(sides.cloud, sides.cached, sides.merged);
    else
        Apply(sides.merged);
    LogInfo("CloudSaveManager: Resolved {} cloud save conflict.", Record::kLogName);
}

void CareerCloudSave::ApplyMergedLevel(const std::optional<CompanyLevelCloudSaveData>& cloud,
                                       const std::optional<CompanyLevelCloudSaveData>& cached,
                                       const CompanyLevelCloudSaveData& merged) {
    // Both sides' XP together may reach levels that neither side reached, and whose rewards neither has
    // offered. The levels up to the larger side come with their flags; those beyond it are gained here, and
    // their flags go to the cloud as this device's own change.
    CompanyLevelManager* career = CompanyLevelManager::instance();
    const int reachedApart = cloud && cached ? std::max(cloud->totalCxp, cached->totalCxp) : merged.totalCxp;
    if (!career || merged.totalCxp <= reachedApart) {
        Apply(merged);
        return;
    }
    CompanyLevelCloudSaveData asReachedApart = merged;
    asReachedApart.totalCxp = reachedApart;
    Apply(asReachedApart);
    career->ApplyLoadedTotalCxpFromExternalSave(merged.totalCxp);
}

template <class Record>
void CareerCloudSave::Apply(const Record& record) {
    const ScopedFlag applying(isApplyingExternalCloudSave);
    record.Apply();
}

} // namespace drennholt
