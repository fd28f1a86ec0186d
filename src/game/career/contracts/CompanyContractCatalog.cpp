/*
 * Turns the contract data file into a catalogue and answers lookups in it. `Load` asks for the
 * asset under a fixed path and passes `From` along as the way to build it. `From` reads the slot
 * counts and reset times, then both lists, with one reader function for each kind of node. Slot
 * counts and hours are kept as read, and the getters in the header clamp them. While the lists
 * fill up, `From` already queries the half-built catalogue through `GetContract`, so a contract
 * has to be appended before the next one is checked.
 */
#include "game/career/contracts/CompanyContractCatalog.h"

#include "engine/core/Assets.h"
#include "engine/core/Text.h"

namespace drennholt {

namespace {

CompanyContractRewardDefinition ReadReward(const DataNode& node) {
    node.AllowOnly({"rewardType", "amount"});
    CompanyContractRewardDefinition reward;
    node.Read("rewardType", reward.rewardType);
    // The lower bound is applied on reading, so an amount of 0 or -50 is stored as 1. Code that
    // uses the field later does not clamp catalogue rewards again.
    reward.amount = std::max(1, node.Get("amount", reward.amount));
    return reward;
}

CompanyContractUnlockRequirement ReadRequirement(const DataNode& node) {
    node.AllowOnly({"requirementType", "key", "requiredValue"});
    CompanyContractUnlockRequirement requirement;
    node.Read("requirementType", requirement.requirementType);
    node.Read("key", requirement.key);
    node.Read("requiredValue", requirement.requiredValue);
    return requirement;
}

CompanyContractObjectiveDefinition ReadObjective(const DataNode& node) {
    node.AllowOnly({"objectiveType", "targetAmount", "useEventValueAsProgress", "targetIds",
                    "minimumEventValue", "maximumEventValue", "maximumAllowedValue", "countUniqueTargetIds",
                    "requireSameTargetId"});
    CompanyContractObjectiveDefinition objective;
    node.Read("objectiveType", objective.objectiveType);
    // Stored as written, even at 0 or below. `TargetAmount()` raises it to at least 1, so
    // calculations should go through that and not through the field.
    node.Read("targetAmount", objective.targetAmount);
    node.Read("useEventValueAsProgress", objective.useEventValueAsProgress);
    node.Read("targetIds", objective.targetIds);
    node.Read("minimumEventValue", objective.minimumEventValue);
    node.Read("maximumEventValue", objective.maximumEventValue);
    node.Read("maximumAllowedValue", objective.maximumAllowedValue);
    node.Read("countUniqueTargetIds", objective.countUniqueTargetIds);
    node.Read("requireSameTargetId", objective.requireSameTargetId);
    return objective;
}

CompanyContractDefinition ReadContract(const DataNode& node, CompanyContractCadence cadence) {
    // The list that a contract is in settles its cadence, and "rewardIntent" is a note between designers.
    node.AllowOnly({"contractId", "cadence", "title", "objectiveText", "rewardIntent", "weight",
                    "minimumCompanyLevel", "unlockRequirements", "objective", "rewards"});
    // The id from the node replaces the struct's placeholder "contract_id" in every case, so the
    // placeholder cannot pass for a real id. `From` does the check for blank and repeated ids.
    CompanyContractDefinition contract{.contractId = node.Get<std::string>("contractId"), .cadence = cadence};
    node.Read("title", contract.title);
    node.Read("objectiveText", contract.objectiveText);
    node.Read("weight", contract.weight);
    node.Read("minimumCompanyLevel", contract.minimumCompanyLevel);
    for (const DataNode& requirement : node.Items("unlockRequirements"))
        contract.unlockRequirements.push_back(ReadRequirement(requirement));
    // With no such node the contract keeps the struct's default objective, which is one completed
    // run.
    if (const DataNode* objective = node.Find("objective"))
        contract.objective = ReadObjective(*objective);
    for (const DataNode& reward : node.Items("rewards"))
        contract.rewards.push_back(ReadReward(reward));
    return contract;
}

} // namespace

std::shared_ptr<const CompanyContractCatalog> CompanyContractCatalog::Load() {
    constexpr std::string_view kFile = "data/contracts.yaml";
    return CachedAsset<CompanyContractCatalog>(kFile, [&] { return From(DataNode::Load(kFile)); });
}

CompanyContractCatalog CompanyContractCatalog::From(const DataNode& file) {
    file.AllowOnly({"dailyContractSlots", "weeklyContractSlots", "dailyResetHourUtc", "weeklyResetDayUtc",
                    "weeklyResetHourUtc", "dailyContracts", "weeklyContracts"});
    CompanyContractCatalog catalog;
    file.Read("dailyContractSlots", catalog.dailyContractSlots);
    file.Read("weeklyContractSlots", catalog.weeklyContractSlots);
    file.Read("dailyResetHourUtc", catalog.dailyResetHourUtc);
    file.Read("weeklyResetDayUtc", catalog.weeklyResetDayUtc);
    file.Read("weeklyResetHourUtc", catalog.weeklyResetHourUtc);

    // `contracts` has to be one of the catalogue's own two lists, because the duplicate check
    // searches just those. With "A1" already among the daily contracts, a weekly "a1" is refused,
    // since ids are compared ignoring case.
    const auto readList = [&](std::string_view field, CompanyContractCadence cadence, auto& contracts) {
        for (const DataNode& node : file.Items(field)) {
            CompanyContractDefinition contract = ReadContract(node, cadence);
            // A saved contract knows its definition by the id alone.
            if (IsBlank(contract.contractId) || catalog.GetContract(contract.contractId))
                node["contractId"].Fail("must be an id that no other contract has");
            contracts.push_back(std::move(contract));
        }
    };
    readList("dailyContracts", CompanyContractCadence::Daily, catalog.dailyContracts);
    readList("weeklyContracts", CompanyContractCadence::Weekly, catalog.weeklyContracts);
    return catalog;
}

// Anything but `Weekly` counts as daily, even a number outside the enum, such as a 7 that
// `ReadState` casts from saved JSON. `GetContracts` chooses the same way, so the slots and the
// list belong together.
int CompanyContractCatalog::GetSlots(CompanyContractCadence cadence) const {
    return cadence == CompanyContractCadence::Weekly ? WeeklyContractSlots() : DailyContractSlots();
}

const std::vector<CompanyContractDefinition>&
CompanyContractCatalog::GetContracts(CompanyContractCadence cadence) const {
    return cadence == CompanyContractCadence::Weekly ? weeklyContracts : dailyContracts;
}

// The result points into the catalogue's own vectors, so it must not outlive the catalogue. While
// `From` is still appending, the next `push_back` may move the element, which is why `From` uses
// the result only as a yes or no.
const CompanyContractDefinition* CompanyContractCatalog::GetContract(std::string_view contractId) const {
    if (IsBlank(contractId))
        return nullptr;
    for (const auto* contracts : {&dailyContracts, &weeklyContracts})
        for (const CompanyContractDefinition& contract : *contracts)
            if (EqualsIgnoreCase(contract.contractId, contractId))
                return &contract;
    return nullptr;
}

} // namespace drennholt
