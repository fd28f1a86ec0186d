/*
 * Builds a small set from YAML text and checks its geometry, its shells and its error messages.
 * The first test puts the rooms into the world and probes them with rays, the second measures the
 * triangles of one finished shell directly, and the last expects the constructor to throw. SetWith
 * gives the first and the last the same three rooms.
 */
#include "engine/set/Set.h"

#include "engine/physics/Queries.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using SetTest = DeviceTest;

/// Two rooms, and the doorway between them.
constexpr std::string_view kRooms = R"(rooms:
  - {from: [0, 0, 0], to: [4, 3, 4], style: lab}
  - {from: [1, 0, 4], to: [2, 2, 4.4], style: steel-lined}
  - {from: [0, 0, 4.4], to: [4, 3, 8], style: stores}
)";

Set SetWith(std::string_view more) {
    return Set(DataNode::Parse(std::string(kRooms).append(more), "set.yaml"));
}

TEST_F(SetTest, RoomsAreOpenWhereTheyTouchAndSealedEverywhereElse) {
    SetWith("").AddObjects(World().Create("Set"));

    // At height 1 the ray passes the doorway and flies from z = 1 to z = 8. At 2.5 it is above the
    // opening, which is 2 high, and stops at z = 4.
    EXPECT_NEAR(Raycast({1.5f, 1, 1}, kForward).value().distance, 7, 0.01f);
    EXPECT_NEAR(Raycast({1.5f, 2.5f, 1}, kForward).value().distance, 3, 0.01f);
    EXPECT_EQ(Raycast({1.5f, 1, 4.2f}, -kUp).value().collider->GetMaterial().name, "metal");
    for (int ray = 0; ray < 500; ++ray)
        ASSERT_TRUE(Raycast({1.5f, 1, 4.2f}, Rng().InsideUnitSphere()));
}

TEST_F(SetTest, EveryFaceOfAShellLooksIntoItsRoom) {
    const Bounds room{{0, 0, 0}, {4, 3, 4}};
    const Bounds doorway[] = {{{1, 0, 4}, {2, 2, 4.4f}}};
    const RoomStyle style = RoomStyle::From(DataNode::Load("sets/styles.yaml")["tunnel"]);

    float area = 0;
    for (const MeshPart& part : style.Finish(ShellOf(room, doorway), 0)) {
        const auto corner = [&](std::size_t index) {
            return part.mesh->vertices[part.mesh->indices[index]].position;
        };
        for (std::size_t first = 0; first < part.mesh->indices.size(); first += 3) {
            // Points to the side the triangle faces, and is twice as long as its area.
            const Vec3 front =
                glm::cross(corner(first + 1) - corner(first), corner(first + 2) - corner(first));
            EXPECT_GT(glm::dot(front, room.Center() - corner(first)), 0);
            area += Length(front) / 2;
        }
    }
    // Floor and ceiling are 4 x 4, the four walls 4 x 3, and the doorway takes out 1 x 2, which
    // leaves 78.
    EXPECT_FLOAT_EQ(area, 2 * 16 + 4 * 12 - 2);
}

TEST_F(SetTest, AMistakeNamesItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"  - {from: [3, 0, 3], to: [5, 3, 5], style: lab}", "set.yaml:5: rooms: this room overlaps"},
        {"  - {from: [9, 0, 0], to: [10, 3, 5], style: rococo}", "set.yaml:5: style:"},
        {"props: [{prop: harpsichord, at: [1, 0, 1]}]", "set.yaml:5: prop: assets/models/harpsichord.yaml"},
    };
    for (const auto& [yaml, message] : cases)
        EXPECT_THAT([&] { SetWith(yaml); }, testing::ThrowsMessage<AssetError>(testing::HasSubstr(message)));
}

} // namespace
} // namespace drennholt
