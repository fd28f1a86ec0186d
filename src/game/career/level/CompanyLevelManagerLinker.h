#pragma once

#include "game/career/ManagerLinker.h"
#include "game/career/level/CompanyLevelManager.h"

#include <memory>

namespace drennholt {

/// A scene's way to the company level.
class CompanyLevelManagerLinker : public ManagerLinker<CompanyLevelManager> {
public:
    CompanyLevelManagerLinker()
        : ManagerLinker("CompanyLevelManagerLinker could not find CompanyLevelManager. Make sure the "
                        "splashscreen manager object exists before this scene needs Company Level.") {}

    /// With this object's name as the reason.
    void GrantCompanyXP(int amount) {
        Forward(&CompanyLevelManager::AwardCompanyXP, amount, CompanyXpSource::Manual, Object().name);
    }

    /// For a manager that has no track.
    std::shared_ptr<const CompanyCareerTrack> fallbackCareerTrack;

private:
    void SupplyFallback(CompanyLevelManager& manager) override {
        if (fallbackCareerTrack && !manager.CareerTrack())
            manager.SetCareerTrack(fallbackCareerTrack);
    }
};

} // namespace drennholt
