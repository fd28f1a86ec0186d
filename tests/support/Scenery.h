/*
 * Puts colliders and a walking body into the current world, so that a physics test can lay out its
 * ground and obstacles in a line or two. Blocks and floors all go through `AddBox`, which takes a
 * centre and a full size. Each helper creates its own object in `World()`, which owns it, and
 * hands back a reference to the component for the test to adjust.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "support/TestDevice.h"

namespace drennholt {

// The tolerance is inclusive. On a mismatch the listener prints both points.
MATCHER_P2(IsWithin, tolerance, point, "") {
    *result_listener << fmt::format("({}, {}, {}) is not ({}, {}, {})", arg.x, arg.y, arg.z, point.x, point.y,
                                    point.z);
    return Distance(arg, Vec3(point)) <= tolerance;
}

inline BoxCollider& AddBox(Vec3 center, Vec3 size, Quat rotation = kNoRotation) {
    SceneObject& object = World().Create("Box", center);
    object.SetRotation(rotation);
    return object.Add<BoxCollider>(size);
}

inline BoxCollider& AddBlock(Vec3 min, Vec3 max) {
    return AddBox((min + max) / 2.0f, max - min);
}

/// Its top is at height 0.
inline BoxCollider& AddFloor(float width = 60) {
    return AddBox({0, -0.05f, 0}, {width, 0.1f, width});
}

/// Ground of `cells` by `cells` squares from the object's origin on, as high as `heightAt(x, z)` says.
inline MeshCollider& AddTerrain(Vec3 corner, std::uint32_t cells, float cellSize,
                                const std::function<float(float, float)>& heightAt) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t row = 0; row <= cells; ++row) {
        for (std::uint32_t column = 0; column <= cells; ++column) {
            const Vec2 place = Vec2(column, row) * cellSize;
            const auto here = static_cast<std::uint32_t>(vertices.size());
            // The vertex one row on. With 2 cells there are 3 vertices a row, so vertex 0 has
            // `ahead` 3, and its square is the triangles 0, 3, 1 and 1, 3, 4. Both wind so that
            // they face up.
            const std::uint32_t ahead = here + cells + 1;
            vertices.emplace_back(place.x, heightAt(place.x, place.y), place.y);
            // The last row and column only close the squares before them, and start none of their
            // own.
            if (row < cells && column < cells)
                indices.insert(indices.end(), {here, ahead, here + 1, here + 1, ahead, ahead + 1});
        }
    }
    return World()
        .Create("Terrain", corner)
        .Add<MeshCollider>(std::make_shared<CollisionMesh>(vertices, indices));
}

/// Walks and falls as a player does. Its object is at its feet.
struct Walker : Component {
    static Walker& At(Vec3 feet, float radius = 0.4f, float height = 1.8f) {
        SceneObject& object = World().Create("Walker", feet);
        // The controller has to be added first, as the walker keeps a reference to it. Its centre
        // is raised by half the height, 0.9 for a height of 1.8, which leaves the object at the
        // feet.
        return object.Add<Walker>(object.Add<CharacterController>(radius, height, kUp * height / 2.0f));
    }

    explicit Walker(CharacterController& controller) : controller(controller) {}

    Vec3 Feet() const { return Object().Position(); }

    void OnTick() override {
        // On the ground a steady -2 presses the walker down, so that it keeps contact instead of
        // gathering speed. An upward velocity that a test has set is kept, so a jump can leave the
        // ground. In the air, a tick of 1/60 s takes off 0.5.
        velocity.y = controller.IsGrounded() && velocity.y <= 0 ? -2 : velocity.y - 30 * Time().Delta();
        controller.Move(velocity * Time().Delta());
        // Counted after the move, so it tells where this tick ended.
        airborneTicks += !controller.IsGrounded();
    }

    CharacterController& controller;
    // A test sets x and z, which `OnTick` leaves alone; y is rewritten on each tick.
    Vec3 velocity{};
    int airborneTicks = 0;
};

} // namespace drennholt
