/*
 * Converts lists of contract states to and from the JSON text in which they are stored.
 * `ReadState` and `WriteState` are a pair: a member added to one has to be added to the other
 * under the same name, or it is lost on the next save.
 */
#include "game/career/contracts/CompanyContractState.h"

#include "engine/core/Text.h"
#include "game/career/CareerJson.h"

namespace drennholt {

using namespace career_json;

namespace {

std::string ReadText(const JsonIn& json) {
    return json.get<std::string>();
}

CompanyContractProgressBucket ReadBucket(const JsonIn& json) {
    return {Member<std::string>(json, "targetId"), IntMember(json, "progress")};
}

CompanyContractState ReadState(const JsonIn& json) {
    // The values are taken as they stand. The cadence is cast without a range check, and the
    // progress is not held against a target, which only the catalogue knows.
    return {
        .contractId = Member<std::string>(json, "contractId"),
        .cadence = static_cast<CompanyContractCadence>(IntMember(json, "cadence")),
        .progress = IntMember(json, "progress"),
        .completed = Member<bool>(json, "completed"),
        .claimed = Member<bool>(json, "claimed"),
        .assignedAtUtcTicks = Member<UtcTicks>(json, "assignedAtUtcTicks"),
        .uniqueProgressKey = Member<std::string>(json, "uniqueProgressKey"),
        .uniqueProgressValues = ListMember(json, "uniqueProgressValues", ReadText),
        .targetProgressBuckets = ListMember(json, "targetProgressBuckets", ReadBucket),
    };
}

JsonOut WriteState(const CompanyContractState& state) {
    // Starting from `array()` keeps an empty list as `[]`, where a default JSON value would be
    // written as null.
    JsonOut buckets = JsonOut::array();
    for (const CompanyContractProgressBucket& bucket : state.targetProgressBuckets)
        buckets.push_back({{"targetId", bucket.targetId}, {"progress", bucket.progress}});
    return {
        {"contractId", state.contractId},
        {"cadence", static_cast<int>(state.cadence)},
        {"progress", state.progress},
        {"completed", state.completed},
        {"claimed", state.claimed},
        {"assignedAtUtcTicks", state.assignedAtUtcTicks},
        {"uniqueProgressKey", state.uniqueProgressKey},
        {"uniqueProgressValues", state.uniqueProgressValues},
        {"targetProgressBuckets", std::move(buckets)},
    };
}

} // namespace

std::optional<CompanyContractStateListWrapper>
CompanyContractStateListWrapper::FromJson(std::string_view text) {
    if (IsBlank(text))
        return std::nullopt;
    try {
        const JsonIn json = JsonIn::parse(text);
        // This check tells a missing list from an empty one: `{}` gives none, while
        // `{"states":[]}` gives a wrapper without states.
        if (!FindMember(json, "states"))
            return std::nullopt;
        return CompanyContractStateListWrapper{ListMember(json, "states", ReadState)};
    } catch (const JsonIn::exception& error) {
        // Covers parsing as well as reading the members, so callers need to know only this error
        // type and not the JSON library's own.
        throw ContractJsonError(error.what());
    }
}

std::string CompanyContractStateListWrapper::ToJson() const {
    JsonOut list = JsonOut::array();
    for (const CompanyContractState& state : states)
        list.push_back(WriteState(state));
    return JsonOut{{"states", std::move(list)}}.dump();
}

} // namespace drennholt
