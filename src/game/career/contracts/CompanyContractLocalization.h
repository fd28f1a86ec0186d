#pragma once

#include "game/career/CareerLocalization.h"
#include "game/career/contracts/CompanyContractDefinition.h"

#include <string>
#include <string_view>

namespace drennholt {

/// Every text of the contracts, in the current language. The terms lie under "CompanyContracts/".
class CompanyContractLocalization : public CareerLocalization {
public:
    /// A label of the contract screens.
    static std::string GetUi(std::string_view name, std::string_view fallback, bool upper = false);

    /// Empty for a blank id.
    static std::string GetContractTitleTerm(std::string_view contractId);
    static std::string GetContractObjectiveTerm(std::string_view contractId);

    /// With no contract, or one without the text, a line that fits any.
    static std::string GetContractTitle(const CompanyContractDefinition* definition);
    static std::string GetContractObjective(const CompanyContractDefinition* definition);

    static std::string GetRewardTermName(CompanyContractRewardType type);
    static std::string GetRewardFallback(CompanyContractRewardType type);
    static std::string GetShortRewardFallback(CompanyContractRewardType type);

    /// "Daily Reroll Token"
    static std::string GetRewardName(CompanyContractRewardType type);
    /// "REROLL"
    static std::string GetShortRewardName(CompanyContractRewardType type);
    /// "+2 DAILY REROLL TOKEN"
    static std::string GetRewardDisplayText(const CompanyContractRewardDefinition& reward);
};

} // namespace drennholt
