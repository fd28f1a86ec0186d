#pragma once

#include "engine/core/Math.h"
#include "game/career/contracts/CompanyContractState.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

// How the career's records read their members: one that is missing has its default, and one of the wrong kind
// throws. JSON is slow to compile, so only sources include this one, and `CloudRecordJson.h`, which only
// sources include.

namespace drennholt::career_json {

// What is written keeps its members in order. What is read need not, and the ordered kind copies its members
// as it grows, recursively, which a deeply nested text from the cloud could overflow the stack with.
using JsonOut = nlohmann::ordered_json;
using JsonIn = nlohmann::json;

/// None when it is missing or null.
inline const JsonIn* FindMember(const JsonIn& object, const char* name) {
    if (!object.is_object())
        throw ContractJsonError(fmt::format("an object is needed, not {}", object.type_name()));
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

template <class T>
T Member(const JsonIn& object, const char* name, T fallback = {}) {
    const JsonIn* member = FindMember(object, name);
    if (member && std::is_same_v<T, std::int64_t> && !member->is_number_integer())
        throw ContractJsonError(fmt::format("\"{}\" is not a whole number", name));
    return member ? member->get<T>() : fallback;
}

inline int IntMember(const JsonIn& object, const char* name, int fallback = 0) {
    return SaturateToInt(Member<std::int64_t>(object, name, fallback));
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

} // namespace drennholt::career_json
