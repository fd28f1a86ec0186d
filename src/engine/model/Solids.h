#pragma once

#include "engine/core/DataNode.h"
#include "engine/model/Loft.h"

#include <span>
#include <string_view>

namespace drennholt {

/// One of the shapes that made things are put together from. assets/models/README.md describes them.
struct SolidKind {
    /// The field that makes a part this shape.
    std::string_view name;
    /// Its other fields, with spaces between.
    std::string_view fields;
    Loft (*read)(const DataNode& part);
};

/// The fields that all of them have besides.
inline constexpr std::string_view kSolidFields = "crease uv region";

std::span<const SolidKind> SolidKinds();

Loft ReadSolid(const SolidKind& kind, const DataNode& part);

} // namespace drennholt
