#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace drennholt {

/// Flat triangles in pixels from the top left, drawn in the order added, whichever way they wind. Each is its
/// colour times its texture; no texture is plain white, and one of coverage is white with that alpha.
class DrawList {
public:
    static constexpr Rect kNoClip{Vec2(-1e6f), Vec2(1e6f)};
    static constexpr Rect kWholeTexture{{0, 0}, {1, 1}};

    struct Vertex {
        Vec2 position{};
        Vec2 uv{};
        Color color = kWhite;
    };

    /// A run of indices with one texture and one clip rectangle.
    struct Batch {
        std::shared_ptr<const Texture> texture;
        Rect clip;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    /// `corners` are indices into `added`, three a triangle.
    void AddTriangles(std::span<const Vertex> added, std::span<const std::uint32_t> corners,
                      const std::shared_ptr<const Texture>& texture = nullptr);
    /// The corners go round the quad.
    void AddQuad(const std::array<Vertex, 4>& corners,
                 const std::shared_ptr<const Texture>& texture = nullptr);
    void AddRect(const Rect& rect, Color color, const std::shared_ptr<const Texture>& texture = nullptr,
                 const Rect& uv = kWholeTexture);

    void Clear();
    bool IsEmpty() const { return indices.empty(); }

    std::span<const Vertex> Vertices() const { return vertices; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const Batch> Batches() const { return batches; }

    /// What is added from now on shows only inside this.
    Rect clip = kNoClip;

private:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
};

} // namespace drennholt
