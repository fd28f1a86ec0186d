/*
 * Keeps templates under a 32-bit hash of their names, and refuses a second name with the same
 * hash.
 */
#include "net/session/NetworkTemplates.h"

#include <fmt/core.h>

#include <stdexcept>

namespace drennholt {

const Template& NetworkTemplates::Add(Template recipe) {
    Template& slot = templates[KindOf(recipe.name)];
    // A new kind gets a blank slot from the lookup above, which an unset `wire` tells from a
    // filled one.
    if (slot.wire && slot.name != recipe.name)
        throw std::logic_error(
            fmt::format(R"(Peers cannot tell "{}" from "{}": rename one.)", recipe.name, slot.name));
    return slot = std::move(recipe);
}

const Template* NetworkTemplates::Find(std::uint32_t kind) const {
    const auto found = templates.find(kind);
    return found == templates.end() ? nullptr : &found->second;
}

std::uint32_t NetworkTemplates::KindOf(std::string_view name) {
    // FNV-1a
    constexpr std::uint32_t kBasis = 2166136261;
    constexpr std::uint32_t kPrime = 16777619;
    std::uint32_t hash = kBasis;
    // Without the cast, bytes above 127 would hash differently where `char` is signed.
    for (const char character : name)
        hash = (hash ^ static_cast<std::uint8_t>(character)) * kPrime;
    return hash;
}

} // namespace drennholt
