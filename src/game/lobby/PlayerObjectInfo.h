#pragma once

#include "engine/ui/Label.h"

#include <string_view>

namespace drennholt {

/// One player in the room's list: name, company level and rank. A label that is missing is logged.
class PlayerObjectInfo : public Component {
public:
    /// Shows "Unknown" for a name that is not valid.
    void SetPlayerName(std::string_view name);
    void SetCompanyProgress(int level, std::string_view rankId, std::string_view rankName);
    void SetCompanyLevel(int level);
    /// Blank texts stand for the unranked default.
    void SetCompanyRank(std::string_view rankId, std::string_view rankName);

    Ref<Label> playerNameText;
    Ref<Label> playerLevelText;
    Ref<Label> playerRankText;
};

} // namespace drennholt
