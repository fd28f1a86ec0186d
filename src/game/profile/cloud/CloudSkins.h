#pragma once

#include "game/profile/cloud/CloudSection.h"

#include <set>

namespace drennholt {

/// Which of the fifteen skins the player owns. In a conflict a skin that either side has is kept. The
/// best-value skin brings the cartographer with it. Codes are in upper case, with no spaces around them.
class CloudSkins : public CloudSection {
public:
    /// False, and nothing changes, for a code that is not one of the fifteen.
    bool Set(std::string_view code, bool isOwned);
    /// As last loaded, merged or set. For MEGA, BESTVALUE and CARTOGRAPHER the preferences count too.
    bool IsOwned(std::string_view code) const;

    void Seed() override;
    void Load() override;
    void Resolve(const std::string& key) override;

    struct Skin;

private:
    void Remember(const Skin& skin, bool isOwned);
    /// In memory, in the preferences and in the cloud.
    void Write(const Skin& skin, bool isOwned);

    /// Views of the table's own codes.
    std::set<std::string_view> owned;
};

} // namespace drennholt
