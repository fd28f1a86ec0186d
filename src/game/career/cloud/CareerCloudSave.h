#pragma once

#include "engine/scene/Component.h"
#include "game/career/cloud/CompanyLevelCloudSaveData.h"

#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// The career's share of the cloud's mirror: its two records. It goes on the mirror's object, after the
/// mirror and before the career's managers are created.
class CareerCloudSave : public Component {
public:
    // The managers' saves come here by themselves.
    void UpdateCompanyContractsCloudSaveFromLocalState();
    void UpdateCompanyLevelCloudSaveFromLocalState();

private:
    void OnCreate() override;

    // `Record` is `CompanyContractsCloudSaveData` or `CompanyLevelCloudSaveData`.
    template <class Record>
    void Update(std::string_view analyticsAction, std::string_view analyticsArea);
    template <class Record>
    void SeedAndLoad();
    template <class Record>
    void Resolve(const std::string& key);
    template <class Record>
    void Apply(const Record& record);
    void ApplyMergedLevel(const std::optional<CompanyLevelCloudSaveData>& cloud,
                          const std::optional<CompanyLevelCloudSaveData>& cached,
                          const CompanyLevelCloudSaveData& merged);

    /// The managers save what they are given, and that must not come back as a change of this device's.
    bool isApplyingExternalCloudSave = false;
};

} // namespace drennholt
