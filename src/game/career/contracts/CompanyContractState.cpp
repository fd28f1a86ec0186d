#include "game/career/contracts/CompanyContractState.h"

#include "engine/core/Math.h"
#include "engine/core/Text.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace drennholt {

namespace {

// What is written keeps its members in order. What is read need not, and the ordered kind copies its members
// as it grows, recursively, which a deeply nested text from the cloud could overflow the stack with.
using JsonOut = nlohmann::ordered_json;
using JsonIn = nlohmann::json;

/// None when it is missing or null.
const JsonIn* FindMember(const JsonIn& object, const char* name) {
    if (!object.is_object())
        throw ContractJsonError(fmt::format("an object is needed, not {}", object.type_name()));
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

template <class T>
T Member(const JsonIn& object, const char* name) {
    const JsonIn* member = FindMember(object, name);
    if (member && std::is_same_v<T, std::int64_t> && !member->is_number_integer())
        throw ContractJsonError(fmt::format("\"{}\" is not a whole number", name));
    return member ? member->get<T>() : T{};
}

int IntMember(const JsonIn& object, const char* name) {
    return SaturateToInt(Member<std::int64_t>(object, name));
}

/// Leaves out null entries.
template <class Read>
auto ListMember(const JsonIn& object, const char* name, Read read) {
    std::vector<std::invoke_result_t<Read, const JsonIn&>> list;
    if (const JsonIn* member = FindMember(object, name))
        for (const JsonIn& entry : member->get_ref<const JsonIn::array_t&>())
            if (!entry.is_null())
                list.push_back(read(entry));
    return list;
}

std::string ReadText(const JsonIn& json) {
    return json.get<std::string>();
}

CompanyContractProgressBucket ReadBucket(const JsonIn& json) {
    return {Member<std::string>(json, "targetId"), IntMember(json, "progress")};
}

CompanyContractState ReadState(const JsonIn& json) {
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
        if (!FindMember(json, "states"))
            return std::nullopt;
        return CompanyContractStateListWrapper{ListMember(json, "states", ReadState)};
    } catch (const JsonIn::exception& error) {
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
