#pragma once

#include "game/profile/cloud/CloudSection.h"

namespace drennholt {

/// The twelve upgrade levels, under the same keys as in the preferences. In a conflict the higher wins.
class CloudUpgrades : public CloudSection {
public:
    void Seed() override;
    void Load() override;
    void Resolve(const std::string& key) override;
};

} // namespace drennholt
