#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The names of an `enum class`'s members, read from the compiler, so that there is no table to keep in step.

namespace drennholt {

/// Members must have values from 0 up to but not including this. An enumeration that goes higher raises it
/// for itself, right after its declaration.
template <class Enum>
inline constexpr std::size_t kEnumLimit = 128;

namespace detail {

template <auto value>
constexpr auto MemberName() {
    // The signature ends in "[value = Scope::Name]", or in "[value = (Scope)7]" for a value without a name.
    std::string_view text = __PRETTY_FUNCTION__;
    text.remove_suffix(1);
    text.remove_prefix(text.find_last_of(":)") + 1);
    return text.front() >= '0' && text.front() <= '9' ? std::string_view() : text;
}

template <class Enum>
inline constexpr auto kMemberNames = []<std::size_t... values>(std::index_sequence<values...>) {
    return std::array<std::string_view, sizeof...(values)>{MemberName<static_cast<Enum>(values)>()...};
}(std::make_index_sequence<kEnumLimit<Enum>>());

} // namespace detail

/// Empty for a value that is no member.
template <class Enum>
    requires std::is_enum_v<Enum>
constexpr std::string_view EnumName(Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < kEnumLimit<Enum> ? detail::kMemberNames<Enum>[index] : std::string_view();
}

/// Every member, lowest value first.
template <class Enum>
std::vector<Enum> EnumValues() {
    std::vector<Enum> values;
    for (std::size_t index = 0; index < kEnumLimit<Enum>; ++index)
        if (!detail::kMemberNames<Enum>[index].empty())
            values.push_back(static_cast<Enum>(index));
    return values;
}

template <class Enum>
constexpr std::optional<Enum> ParseEnum(std::string_view name) {
    for (std::size_t index = 0; index < kEnumLimit<Enum> && !name.empty(); ++index)
        if (detail::kMemberNames<Enum>[index] == name)
            return static_cast<Enum>(index);
    return std::nullopt;
}

} // namespace drennholt
