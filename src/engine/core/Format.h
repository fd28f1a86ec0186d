#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// For patterns that translators write. Patterns in code go through fmt, which checks them as it compiles.

namespace drennholt {

/// A value for a placeholder. The name is needed only by a placeholder that asks for it.
struct FormatArgument {
    struct Value : std::variant<std::int64_t, double, std::string> {
        Value(std::integral auto number) : variant(static_cast<std::int64_t>(number)) {}
        Value(std::floating_point auto number) : variant(static_cast<double>(number)) {}
        Value(const std::convertible_to<std::string_view> auto& text) : variant(std::string(text)) {}
    };

    template <std::convertible_to<Value> T>
    FormatArgument(const T& value) : value(value) {}
    FormatArgument(std::string name, Value value) : name(std::move(name)), value(std::move(value)) {}

    std::string name;
    Value value;
};

/// Fills in "{0}" or "{name}". A number may have a picture: "{0:00}" has at least two digits, "{0:0.0}" one
/// decimal. "{{" and "}}" are braces. `language` chooses the decimal separator.
/// None when the pattern is malformed or asks for an argument that is not there.
std::optional<std::string> TryFormat(std::string_view pattern, std::span<const FormatArgument> arguments,
                                     std::string_view language = {});

inline std::optional<std::string> TryFormat(std::string_view pattern,
                                            std::initializer_list<FormatArgument> arguments,
                                            std::string_view language = {}) {
    return TryFormat(pattern, std::span(arguments), language);
}

/// As `TryFormat`, but a malformed pattern is shown as it stands.
inline std::string Format(std::string_view pattern, std::initializer_list<FormatArgument> arguments,
                          std::string_view language = {}) {
    return TryFormat(pattern, arguments, language).value_or(std::string(pattern));
}

} // namespace drennholt
