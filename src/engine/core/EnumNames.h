#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The names of an `enum class`'s members, read from the compiler, so that there is no table to keep in step.
// Members must have values from 0 to 127.

namespace drennholt {

namespace detail {

inline constexpr std::size_t kEnumLimit = 128;

template <auto value>
constexpr std::string_view MemberName() {
    // The signature ends in "[value = Scope::Name]", or in "[value = (Scope)7]" for a value without a name.
    std::string_view text = __PRETTY_FUNCTION__;
    text = text.substr(0, text.find_first_of(";]", text.find("value = ")));
    text.remove_prefix(text.find_last_of(":)") + 1);
    return text.front() >= '0' && text.front() <= '9' ? std::string_view() : text;
}

template <class Enum>
inline constexpr auto kMemberNames = []<std::size_t... values>(std::index_sequence<values...>) {
    return std::array{MemberName<static_cast<Enum>(values)>()...};
}(std::make_index_sequence<kEnumLimit>());

} // namespace detail

/// Empty for a value that is no member.
template <class Enum>
    requires std::is_enum_v<Enum>
constexpr std::string_view EnumName(Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < detail::kEnumLimit ? detail::kMemberNames<Enum>[index] : std::string_view();
}

/// Every member, lowest value first.
template <class Enum>
std::vector<Enum> EnumValues() {
    std::vector<Enum> values;
    for (std::size_t index = 0; index < detail::kEnumLimit; ++index)
        if (!detail::kMemberNames<Enum>[index].empty())
            values.push_back(static_cast<Enum>(index));
    return values;
}

template <class Enum>
constexpr std::optional<Enum> ParseEnum(std::string_view name) {
    for (std::size_t index = 0; index < detail::kEnumLimit && !name.empty(); ++index)
        if (detail::kMemberNames<Enum>[index] == name)
            return static_cast<Enum>(index);
    return std::nullopt;
}

} // namespace drennholt
