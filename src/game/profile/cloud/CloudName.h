#pragma once

#include "game/profile/cloud/CloudSection.h"

namespace drennholt {

/// The player's name. A valid, chosen name in the cloud overwrites the device's; failing that, the device's
/// repairs the cloud. In a conflict the device's own name wins.
class CloudName : public CloudSection {
public:
    /// Gives the profile and the cloud a valid name, or with the empty text takes it from both.
    static void Set(const std::string& name);

    void Seed() override;
    void Load() override;
    void Resolve(const std::string& key) override;
};

} // namespace drennholt
