#pragma once

#include "engine/core/DataNode.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string_view>

namespace drennholt {

enum class BlendMode {
    Opaque,
    /// Opaque, with holes where alpha is below a half: grilles, bunting. It casts no shadow.
    Cutout,
    /// Glass, water, decals.
    Transparent,
    Additive,
};

/// How a surface looks. Each file in assets/materials maps names to materials; every field is optional:
///
///     carpet:
///       texture: carpet          # assets/textures/carpet.svg
///       tile: 2                  # or [2, 1]
///       wear:                    # see `Wear`
///         - {color: "#2a200e80", patches: [3, 3], coverage: 0.3, rim: 0.5}
///     wet-carpet: {like: carpet, color: "#b0b0b0", gloss: 0.6}
///
/// The other fields are emission, flickers, mottle, scroll, ripple, unlit, blend and twoSided.
struct Material {
    /// Both throw `AssetError`.
    static std::shared_ptr<const Material> Load(std::string_view name);
    /// The node is a material's name, or its fields.
    static std::shared_ptr<const Material> From(const DataNode& node);

    // By name: the colours "_BaseColor" (or "_Color"), "_EmissionColor" and "_ColorOverlay", the real
    // "_ColorOverlayAmount" and the keyword "_EMISSION". An unlit material has no overlay. What a material
    // does not have reads as zero, and is not set.
    bool HasProperty(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool IsKeywordEnabled(std::string_view keyword) const;
    void EnableKeyword(std::string_view keyword, bool enabled = true);

    bool operator==(const Material&) const = default;

    /// None for a plain colour.
    std::shared_ptr<const Texture> texture;
    /// How much of the mesh's uv one repeat of the texture covers: metres, on walls and floors.
    Vec2 tile{1};
    /// Repeats a second.
    Vec2 scroll{};
    Color color = kWhite;

    /// Light of its own, times the texture. It lights nothing else: that takes a `Lamp` or a `Light`.
    Color emission = kBlack;
    bool emissionEnabled = true;
    /// The emission comes and goes with the flickering lamps.
    bool flickers = false;

    /// Laid over the lit surface, from 0 to 1.
    Color overlayColor = kWhite;
    float overlayAmount = 0;

    /// From 0, matt, to 1, wet.
    float gloss = 0;
    /// From 0 to 1: moving waves in the highlights of a level, glossy surface.
    float ripple = 0;
    /// From 0 to 1: metre-wide dark patches baked into scenery, which hide a texture's repeat.
    float mottle = 0;
    /// Shows its colour whatever the light. Fog still takes it.
    bool unlit = false;
    BlendMode blend = BlendMode::Opaque;
    bool twoSided = false;
};

} // namespace drennholt
