#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace drennholt {

/// The triangles that stop light, from either side, arranged for millions of rays. Any thread may ask.
class LightBlockers {
public:
    using Triangle = std::array<Vec3, 3>;

    struct Hit {
        /// Among those given.
        int triangle;
        float distance;
        bool front;
    };

    LightBlockers() = default;
    explicit LightBlockers(std::span<const Triangle> triangles);

    bool Block(Vec3 from, Vec3 to) const;
    /// The nearest hit.
    std::optional<Hit> Cast(const Ray& ray, float reach) const;
    /// False only when no triangle is in the box.
    bool MayTouch(const Bounds& box) const;

private:
    // Everything is kept in fours, which one instruction tests together.
    using Float4 = float __attribute__((vector_size(16)));
    using Wide = std::array<Float4, 3>;

    struct Node {
        Wide min;
        Wide max;
        /// A node's index, or the complement of a leaf's.
        std::array<int, 4> children;
    };

    struct Leaf {
        Wide corner;
        Wide edge1;
        Wide edge2;
        std::array<int, 4> triangles;
    };

    struct Item;

    int Build(std::span<Item> items, std::span<const Triangle> triangles, int depth);
    int BuildLeaf(std::span<const Item> items, std::span<const Triangle> triangles);
    static std::size_t Split(std::span<Item> items, int depth);

    template <bool anyWillDo>
    std::optional<Hit> Trace(Vec3 origin, Vec3 direction, float reach) const;

    std::vector<Node> nodes;
    std::vector<Leaf> leaves;
    std::optional<int> root;
};

} // namespace drennholt
