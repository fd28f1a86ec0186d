/*
 * Builds models from short YAML texts and from the game's own assets, and measures the result
 * instead of comparing it with stored meshes. The first half works on bare geometry: helpers turn
 * a mesh into triangles and derive volume, closedness and facing from them. The second half adds
 * models to objects in a test world and checks child nodes, skinning, inheritance between models
 * and meshes made on demand. The animation tests let a pose settle for a while, then watch bones
 * or skinned vertices against the height of the floor.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/model/Model.h"
#include "support/TestDevice.h"

#include <map>

namespace drennholt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

Model Parse(std::string_view yaml) {
    return Model(DataNode::Parse(yaml, "thing.yaml"));
}

// The text lands inside the brackets of a list, so it may hold several entries separated by
// commas. The mesh is copied out because the model it belongs to is gone when this returns. Only
// the first part's mesh is given.
Mesh MeshOf(std::string_view part) {
    return *Parse(fmt::format("parts: [{}]", part)).Parts().at(0).mesh;
}

std::vector<std::array<Vertex, 3>> TrianglesOf(const Mesh& mesh) {
    // Expects the index count to be a multiple of 3.
    std::vector<std::array<Vertex, 3>> triangles(mesh.indices.size() / 3);
    for (std::size_t index = 0; index < mesh.indices.size(); ++index)
        triangles[index / 3][index % 3] = mesh.vertices[mesh.indices[index]];
    return triangles;
}

/// Below 0 for a mesh that is inside out.
float Volume(const Mesh& mesh) {
    // Adds up the signed tetrahedra between the origin and each triangle. The corners (1,0,0),
    // (0,1,0), (0,0,1) give 1/6, and in reverse order -1/6. What lies outside the mesh cancels
    // out, so its position does not matter, but the sum is a volume only if the mesh is closed.
    float volume = 0;
    for (const auto& [a, b, c] : TrianglesOf(mesh))
        volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6;
    return volume;
}

/// Every edge is met as often in one direction as in the other.
bool IsWatertight(const Mesh& mesh) {
    // Edges are keyed by position and not by index, so vertices doubled for a hard edge or a
    // texture seam still match, provided their coordinates are exactly equal. A side from a to b
    // adds 1 to ab and takes 1 from ba; the neighbour that runs from b to a undoes both. A lone
    // triangle leaves 1 and -1 behind.
    std::map<std::array<float, 6>, int> balance;
    for (const auto& corners : TrianglesOf(mesh))
        for (int side = 0; side < 3; ++side) {
            const Vec3 a = corners[side].position;
            const Vec3 b = corners[(side + 1) % 3].position;
            ++balance[{a.x, a.y, a.z, b.x, b.y, b.z}];
            --balance[{b.x, b.y, b.z, a.x, a.y, a.z}];
        }
    return std::ranges::all_of(balance, [](const auto& edge) { return edge.second == 0; });
}

bool NormalsFaceTheFront(const Mesh& mesh) {
    // The order of the corners decides which side is the front. The comparison is strict, so a
    // triangle without area fails too.
    return std::ranges::all_of(TrianglesOf(mesh), [](const auto& corners) {
        const auto& [a, b, c] = corners;
        return glm::dot(glm::cross(b.position - a.position, c.position - a.position),
                        a.normal + b.normal + c.normal) > 0;
    });
}

std::size_t VertexNearest(const Mesh& mesh, Vec3 point) {
    const auto distance = [point](const Vertex& vertex) { return Distance(vertex.position, point); };
    // Of equally near vertices the first wins. An empty mesh gives 0, which is no valid index.
    return std::ranges::min_element(mesh.vertices, {}, distance) - mesh.vertices.begin();
}

/// The lowest point of the parts that its rig moves, as posed now, in the space of its object.
float LowestPosedPoint(MeshRenderer& renderer) {
    const std::span<const Mat4> matrices = renderer.rig->SkinMatrices();
    float lowest = std::numeric_limits<float>::max();
    for (const MeshPart& part : renderer.Parts()) {
        const Mesh& mesh = *part.mesh;
        // Runs over the skin and not the vertices, so a mesh without a skin adds nothing. If no
        // part has one, the result stays at the largest float.
        for (std::size_t vertex = 0; vertex < mesh.skin.size(); ++vertex) {
            const auto& [bones, weights] = mesh.skin[vertex];
            float y = 0;
            for (std::size_t link = 0; link < bones.size(); ++link)
                y += weights[static_cast<int>(link)] *
                     (matrices[bones[link]] * Vec4(mesh.vertices[vertex].position, 1)).y;
            lowest = std::min(lowest, y);
        }
    }
    return lowest;
}

MATCHER_P(IsNear, expected, "") {
    *result_listener << arg.x << " " << arg.y << " " << arg.z;
    return Distance(arg, expected) < 0.01f;
}

TEST(Model, EveryShapeIsClosedFacesOutwardAndHoldsWhatItShould) {
    // The volumes follow from plain geometry. The bevel of 0.1 cuts a prism of 0.1 * 0.1 / 2 off
    // 24 m of edges, so 6 becomes 5.88. Mirroring in x and z makes four boxes of 2, which is 8.
    // The U-shaped outline covers 3 * 2 - 1 = 5, and 10 at a depth of 2. The open tube is 10 long,
    // loses 0.13 at its rounded corner and has a section of 0.031, which gives 0.31. The last box
    // cuts away the upper half of an ellipsoid of two balls.
    constexpr float kBall = 4 * kPi / 3;
    for (const auto& [part, volume] : std::initializer_list<std::pair<std::string_view, float>>{
             {"{box: [1, 2, 3]}", 6},
             {"{box: [1, 2, 3], bevel: 0.1}", 5.88f},
             {"{box: 1, taper: [0, 0]}", 1 / 3.0f},
             {"{box: 1, at: [2, 0, 2], scale: [1, 2, 1], mirror: xz}", 8},
             {"{box: 1, at: [2, 0, 0], repeat: {count: 3, turn: [0, 120, 0]}}", 3},
             {"{cylinder: 1, height: 2, bevel: 0.02, sides: 48}", 2 * kPi},
             {"{sphere: [1, 2, 3], sides: 48}", 6 * kBall},
             {"{lathe: [[0, 0], [1, 0], [0, 3]], sides: 48}", kPi},
             {"{tube: [[0, 0, 0], [0, 5, 0], [5, 5, 0]], radius: 0.1, round: 0.3, sides: 48}", 0.31f},
             {"{tube: [[0, 0, 0], [5, 0, 0], [5, 0, 5], [0, 0, 5]], radius: 0.1, round: 0.3, closed: true}",
              0.55f},
             {"{extrude: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 2], [3, 2], [3, 0]], depth: 2, bevel: "
              "0.01}",
              10},
             {"{flesh: [{capsule: [[0, 0, 0], [0, 2, 0]], radius: 1}]}", kBall + 2 * kPi},
             {"{flesh: [{ring: 1, thickness: 0.4}]}", 2 * kPi * kPi * 0.16f},
             {"{flesh: [{sphere: [1, 2, 1]}, {box: 4, at: [0, 2, 0], mode: Cut, color: '#ff0000'}]}", kBall},
         }) {
        const Mesh mesh = MeshOf(part);
        EXPECT_TRUE(IsWatertight(mesh)) << part;
        EXPECT_TRUE(NormalsFaceTheFront(mesh)) << part;
        // The slack of 2.5% is for flat facets, which do not quite fill a curved shape.
        EXPECT_NEAR(Volume(mesh), volume, volume * 0.025f) << part;
    }
}

TEST(Model, PicturesReadTheRightWayRoundFromTheFront) {
    // To someone who faces the model, its +x is on the left.
    const Mesh decal = MeshOf("{decal: [2, 1], region: [[0.5, 0], [1, 0.25]]}");
    EXPECT_EQ(decal.vertices[0].normal, kForward);
    // The region's first corner belongs at the top left as the viewer sees it, which is +x and +y,
    // and its second at the bottom right. So v grows downwards.
    EXPECT_EQ(decal.vertices[VertexNearest(decal, {1, 0.5f, 0})].uv, Vec2(0.5f, 0));
    EXPECT_EQ(decal.vertices[VertexNearest(decal, {-1, -0.5f, 0})].uv, Vec2(1, 0.25f));

    const Mesh label = MeshOf("{lathe: [[1, 0], [1, 1]], uv: Wrap}");
    // The middle of a wrapped picture faces forward, and a quarter of the way along it is at +x,
    // to the viewer's left.
    EXPECT_EQ(label.vertices[VertexNearest(label, {0, 1, 1})].uv, Vec2(0.5f, 0));
    EXPECT_EQ(label.vertices[VertexNearest(label, {1, 0, 0})].uv, Vec2(0.25f, 1));
}

TEST(Model, FleshKeepsToItsBudgetWithCrispColorBorders) {
    const Mesh mesh = MeshOf(R"({triangles: 400, color: "#0000ff", flesh: [
        {sphere: 1}, {box: [3, 0.1, 3], at: [0, 0.35, 0], mode: Paint, color: "#ff0000"}]})");
    const auto triangles = static_cast<int>(mesh.indices.size() / 3);
    EXPECT_NEAR(triangles, 400, 2);

    float painted = 0;
    for (const auto& [a, b, c] : TrianglesOf(mesh)) {
        EXPECT_NEAR(Length(a.position), 1, 0.005f);
        EXPECT_GT(glm::dot(a.normal, a.position), 0.99f);
        // No triangle may straddle the border between blue and red. The area below is summed by
        // whole triangles and would be wrong otherwise, so this one stops the test.
        ASSERT_TRUE((a.color.r > 0) == (b.color.r > 0) && (a.color.r > 0) == (c.color.r > 0));
        if (a.color.r > 0) {
            // The box spans y from 0.3 to 0.4, half a width of 0.05 around its middle, and 0.005
            // is left for error.
            EXPECT_NEAR(a.position.y, 0.35f, 0.055f);
            painted += Length(glm::cross(b.position - a.position, c.position - a.position)) / 2;
        }
    }
    // A band of height h on a sphere of radius 1 has the area 2 * pi * h, here 0.63.
    EXPECT_NEAR(painted, 2 * kPi * 0.1f, 0.03f);
}

TEST(Model, CreasesAreDarkerThanOpenSkin) {
    // The two balls overlap slightly and meet at x = 0 in a ring of radius sqrt(1 - 0.95 * 0.95) =
    // 0.31. The point at y = 0.3 is in that crease, while the one at x = 2 is on the open side.
    const Mesh mesh = MeshOf("{flesh: [{sphere: 1, at: [0.95, 0, 0], mirror: x}]}");
    EXPECT_GT(mesh.vertices[VertexNearest(mesh, {2, 0, 0})].color.r, 0.97f);
    EXPECT_LT(mesh.vertices[VertexNearest(mesh, {0, 0.3f, 0})].color.r, 0.7f);
}

TEST(Model, ABlendShapeMovesOnlyWhatItsBrushCovers) {
    const Mesh mesh =
        MeshOf("{sphere: 1}, {blendShape: nose, at: [0, 0, 1], radius: 0.8, move: [0, 0, 0.2]}");
    ASSERT_EQ(mesh.blendShapes.size(), 1);
    const BlendShape& nose = mesh.blendShapes[0];
    EXPECT_THAT(nose.positions[VertexNearest(mesh, kForward)], IsNear(Vec3(0, 0, 0.2f)));
    // This vertex is 1.41 from the middle of the brush, well beyond its radius of 0.8, so its
    // offset must be exactly zero. The flank below is 0.52 away and is moved in part.
    EXPECT_EQ(nose.positions[VertexNearest(mesh, kRight)], Vec3{});
    EXPECT_GT(nose.normals[VertexNearest(mesh, {0.5f, 0, 0.87f})].x, 0.1f) << "its flank turns outward";
}

using ModelTest = DeviceTest;

TEST_F(ModelTest, NodesBecomeChildrenThatTurnOnTheirHinges) {
    const Model gate = Parse(R"(
materials: {steel: {gloss: 0.5}}
parts:
  - {box: 0.1, material: steel, repeat: {count: 2, step: [0, 1, 0]}}
  - {sphere: 0.1, material: steel}
  - node: Leaf.R
    at: [2, 0, 0]
    mirror: x
    parts:
      - {box: [2, 1, 0.1], at: [-1, 0, 0]}
      - {node: Handle, at: [-1.5, 0, 0]}
)");
    SceneObject& object = World().Create("Gate");
    EXPECT_EQ(gate.AddTo(object).Parts().size(), 1) << "one mesh a material";
    // The leaves reach from x = -2 to 2. In y the leaves start at -0.5 and the upper box ends at
    // 1.05. The ball of radius 0.1 sets the depth.
    EXPECT_THAT(gate.GetBounds().Size(), IsNear(Vec3(4, 1.55f, 0.2f)));

    const Ref<SceneObject> left = object.FindChild("Leaf.L");
    EXPECT_THAT(left->Position(), IsNear(Vec3(-2, 0, 0)));
    // The mirrored leaf hangs from x = -2 and its box lies 1 to the right of that hinge. The
    // object's mesh is relative to the hinge, so its centre is at +1, while the model's own part
    // has it at -1.
    EXPECT_THAT(left->Get<MeshRenderer>()->Parts().at(0).mesh->bounds.Center(), IsNear(kRight));
    EXPECT_THAT(gate.Parts().at(2).mesh->bounds.Center(), IsNear(-kRight))
        << "scenery is in the model's space";
    // The mirrored handle is 1.5 to the right of the hinge, and a turn of 90 degrees about y
    // carries +x to -z.
    left->SetLocalRotation(Euler(0, 90, 0));
    EXPECT_THAT(left->FindChild("Handle")->Position(), IsNear(Vec3(-2, 0, -1.5f)));
}

TEST_F(ModelTest, FleshAndRigidPartsFollowTheirBonesOnBothSides) {
    const Model model = Parse(R"(
animations:
  skeleton:
    bones:
      chest: {at: [0, 2, 0]}
      arm.R: {parent: chest, at: [0.3, 2, 0], spread: [0, 0, 90]}
      forearm.R: {parent: arm.R, at: [0.3, 1, 0]}
      hand.R: {parent: forearm.R, at: [0.3, 0, 0]}
  layers: {body: {states: {point: {}}}}
  clips: {point: {bones: {forearm.L: {pitch: -90}}}}
parts:
  - flesh: [{capsule: [arm.R, forearm.R, hand.R], radius: 0.1, mirror: x}]
  - {box: 0.002, at: [0.3, 0.5, 0.2], mirror: x}
)");
    const MeshRenderer& renderer = model.AddTo(World().Create("Body"));
    const Mesh& mesh = *renderer.Parts().at(0).mesh;
    // Finds a vertex where it lies in the spread pose that the flesh is built in, and blends it by
    // its bones to where it is now.
    const auto posed = [&](Vec3 spread) {
        const std::size_t vertex = VertexNearest(mesh, spread);
        Vec4 sum{};
        for (int slot = 0; slot < 4; ++slot)
            sum += renderer.rig->SkinMatrices()[mesh.skin[vertex].bones[slot]] *
                   Vec4(mesh.vertices[vertex].position, 1) * mesh.skin[vertex].weights[slot];
        return Vec3(sum);
    };
    // Spread by 90 degrees, the arm points sideways: elbow at x = 1.3, hand at 2.3, fingertip at
    // 2.4. Unposed, the right one hangs straight down again, to 0.1 below the hand's joint. The
    // clip bends only the left forearm, which then points ahead from its elbow at y = 1.
    EXPECT_LT(Distance(posed({2.4f, 2, 0}), Vec3(0.3f, -0.1f, 0)), 0.05f);
    EXPECT_LT(Distance(posed({-2.4f, 2, 0}), Vec3(-0.3f, 1, 1.1f)), 0.05f);
    // The small box is written beside the hanging forearm, half a metre below the elbow, so in the
    // spread pose it is at x = 1.8. On the left its offset from the elbow, (0, -0.5, 0.2), turns
    // into (0, 0.2, 0.5).
    EXPECT_THAT(posed({1.8f, 2, 0.2f}), IsNear(Vec3(0.3f, 0.5f, 0.2f)));
    EXPECT_THAT(posed({-1.8f, 2, 0.2f}), IsNear(Vec3(-0.3f, 1.2f, 0.5f)));
    EXPECT_GT(mesh.skin[VertexNearest(mesh, {1.3f, 2.1f, 0})].weights[1], 0.25f) << "the elbow is shared";
}

TEST_F(ModelTest, AModelDressesItsBaseAndIncludesAnother) {
    const Color green{0, 1, 0};
    // Compares colours exactly. Darkening in creases would change them, so both models here set
    // occlusion to 0.
    const auto has = [](const MeshRenderer& renderer, Color color) {
        return std::ranges::any_of(renderer.Parts(), [color](const MeshPart& part) {
            return std::ranges::count(part.mesh->vertices, color, &Vertex::color) > 0;
        });
    };
    const Model gardener = Parse(R"(
base: employee
without: [tank, suit, gloves, boots, mask]
palette: {suit: "#00ff00"}
occlusion: 0
parts:
  - node: Head
    parts: [{name: hood, flesh: [{capsule: [[0, 1.7, 0], [0, 2, 0]], radius: 0.05}]}]
)");
    SceneObject& object = World().Create("Gardener");
    const MeshRenderer& body = gardener.AddTo(object);
    ASSERT_EQ(object.Children().size(), 1);
    const MeshRenderer& head = *object.FindChild("Head")->Get<MeshRenderer>();
    ASSERT_EQ(head.Parts().size(), 1);
    // The capsule ends at y = 2 and its radius adds 0.05.
    EXPECT_NEAR(head.Parts()[0].mesh->bounds.max.y, 2.05f, 0.02f);
    EXPECT_TRUE(has(head, green));
    EXPECT_FALSE(has(body, green));
    EXPECT_GT(gardener.GetBounds().min.z, -0.2f) << "no tank";
    // The head is an object of its own but must share the body's rig, or it would not follow the
    // same pose.
    EXPECT_EQ(head.rig, object.Get<Rig>());

    const Model statue = Parse(R"(
skeleton: person
occlusion: 0
parts: [{model: employee, at: [0, 1, 0], palette: {suit: "#00ff00"}}]
)");
    // The employee is about 1.8 tall and is included 1 higher.
    EXPECT_NEAR(statue.GetBounds().max.y, 2.8f, 0.02f);
    EXPECT_TRUE(has(statue.AddTo(World().Create("Statue")), green));
}

TEST_F(ModelTest, MeshesWaitUntilSomebodyNeedsThem) {
    int made = 0;
    MeshRenderer& renderer = World().Create("Thing").Add<MeshRenderer>();
    renderer.SetParts({{nullptr, std::make_shared<Material>()}}, [&made](std::size_t) {
        ++made;
        return std::make_shared<Mesh>();
    });
    // Neither asking for material instances nor running frames may call the maker. The first call
    // of Parts() does, so the count of 0 has to be checked before it. The later calls must reuse
    // that mesh and keep the instance handed out here.
    const auto instance = renderer.MaterialInstances().at(0);
    device->RunFrames(2);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(renderer.Parts()[0].mesh);
    EXPECT_EQ(renderer.Parts()[0].material, instance);
    EXPECT_EQ(made, 1);
}

TEST_F(ModelTest, TheEmployeesFeetNeitherSlideNorSinkInAnyGait) {
    struct Gait {
        std::string_view state, parameter;
        float speed;
    };
    // The walk is tried at 3 and at 1.5, so its stride has to keep pace with Movement and not just
    // suit one speed.
    for (const auto& [state, parameter, speed] :
         {Gait{"walk", "", 3}, {"walk", "", 1.5f}, {"run", "Run", 6}, {"crouchWalk", "Crouch", 1.5f}}) {
        SceneObject& person = World().Create("Employee");
        Rig& rig = *AddModel(person, "employee").rig;
        Animator& animator = *person.Get<Animator>();
        const float floor = rig.GetSkeleton().Bones()[rig.GetSkeleton().IndexOf("toes.L")].joint.y;
        animator.SetReal("Movement", speed);
        if (!parameter.empty())
            animator.SetBool(parameter, true);
        device->Run(1);
        ASSERT_TRUE(animator.IsIn(state));

        float slid = 0;
        float travelled = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const Vec3 before = rig.BonePosition("toes.L");
            // The body is pushed by hand at the same speed that the animator was told. A planted
            // foot stays put only if the clip moves it backwards just as fast.
            const float step = speed * static_cast<float>(TestDevice::kFrame);
            person.SetPosition(person.Position() + kForward * step);
            device->RunFrames();
            const Vec3 toes = rig.BonePosition("toes.L");
            ASSERT_GT(toes.y, floor - 0.015f) << state << " " << frame;
            // Counts only frames that begin and end with the toes within 5 mm of the floor. A foot
            // that is stiff on the body would slide as far as the body travels; up to a fifth of
            // that is allowed. If the toes never touched down, both sums would be 0 and the strict
            // comparison below would fail.
            if (std::max(before.y, toes.y) < floor + 0.005f) {
                slid += Distance(before, toes);
                travelled += step;
            }
        }
        EXPECT_LT(slid, travelled * 0.2f) << state;
    }
}

// The hound crouches and prowls by lowering its body over paws that keep their place; a clip that moves the
// body without them sinks it into the floor or leaves it standing on air.
TEST_F(ModelTest, TheHoundsPawsNeitherSinkNorFloatInAnyStance) {
    for (const std::string_view stance : {"Idle", "Walk", "Run", "Bark"}) {
        SCOPED_TRACE(stance);
        SceneObject& hound = World().Create("Hound");
        Rig& rig = *AddModel(hound, "enemy-hound").rig;
        Animator& animator = *hound.Get<Animator>();
        if (stance == "Bark")
            animator.SetTrigger("Bark");
        else
            animator.SetBool(stance, true);
        device->Run(1);

        constexpr std::array<std::string_view, 4> kPaws{"paw.L", "paw.R", "hindPaw.L", "hindPaw.R"};
        // Keeps the lowest height of each paw over all frames. A paw may lift in mid-stride, but
        // it must come down to its resting height at least once and never go deeper.
        std::array<float, 4> lowest;
        lowest.fill(std::numeric_limits<float>::max());
        for (int frame = 0; frame < 240; ++frame) {
            device->RunFrames();
            for (std::size_t paw = 0; paw < kPaws.size(); ++paw)
                lowest[paw] = std::min(lowest[paw], rig.BonePosition(kPaws[paw]).y);
        }
        for (std::size_t paw = 0; paw < kPaws.size(); ++paw) {
            const float floor = rig.GetSkeleton().Bones()[rig.GetSkeleton().IndexOf(kPaws[paw])].joint.y;
            EXPECT_GT(lowest[paw], floor - 0.015f) << kPaws[paw] << " sinks";
            EXPECT_LT(lowest[paw], floor + 0.015f) << kPaws[paw] << " never comes down";
        }
    }
}

// A kind that can be killed stays where it fell for the rest of the round, in its dead pose: it lies on the
// floor, with no limb, blade or feeler through it and nothing held up on air.
TEST_F(ModelTest, TheDeadLieOnTheFloor) {
    for (const std::string_view kind :
         {"enemy-hound", "enemy-bone-thief", "enemy-death-moth", "enemy-scratcher"}) {
        SCOPED_TRACE(kind);
        SceneObject& body = World().Create("Body");
        MeshRenderer& renderer = AddModel(body, kind);
        body.Get<Animator>()->SetBool("Dead", true);
        device->Run(3);
        // Measures skinned vertices and not joints, since a blade or feeler can reach past its
        // last bone. The body stands at the origin, so the floor is at 0.
        const float lowest = LowestPosedPoint(renderer);
        EXPECT_GT(lowest, -0.015f) << "sinks";
        EXPECT_LT(lowest, 0.03f) << "lies on air";
        body.Destroy();
    }
}

TEST_F(ModelTest, AHeldThingPointsAheadInAnyGaitAndComesBackFromASwing) {
    for (const std::string_view hold : {"HoldItem", "HoldFlash"})
        for (const std::string_view gait : {"Idle", "Run", "Crouch"}) {
            SCOPED_TRACE(fmt::format("{} {}", hold, gait));
            SceneObject& person = World().Create("Employee");
            Rig& rig = *AddModel(person, "employee").rig;
            const SceneObject& grip = rig.Socket("grip.R");
            Animator& animator = *person.Get<Animator>();
            animator.SetReal("Movement", 2);
            animator.SetBool(gait, true);
            animator.SetBool(hold, true);
            animator.SetTrigger("HitBat");
            device->Run(0.4);
            // The grip is in the right hand, at +x by default, so a negative x means that the
            // swing has carried it over to the left.
            EXPECT_LT(grip.Position().x, 0) << "across the body while it can still hurt";

            device->Run(0.8);
            // The person was never turned, so the world's axes are also the person's own. By now
            // 1.2 s have passed since the swing began.
            EXPECT_LT(Angle(grip.Rotation() * kForward, kForward), 2);
            EXPECT_LT(Angle(grip.Rotation() * kUp, kUp), 2);
            EXPECT_LT(grip.Position().y, rig.BonePosition("neck").y);
        }
}

TEST(Model, AMistakeNamesFileLineAndField) {
    for (const auto& [line, complaint] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"parts: [{cube: 1}]", "parts: a part needs one of the fields: box"},
             {"parts: [{box: 1, bevl: 0.1}]", "bevl: is not one of the fields"},
             {"parts: [{box: [1, 0, 1]}]", "box: must be above 0"},
             {"parts: [{box: 1, color: rust}]", "color: must be a colour"},
             {"parts: [{box: 1, mirror: w}]", "mirror: must be"},
             {"parts: [{box: 1, bone: head}]", "bone: the model has no skeleton"},
             {"parts: [{tube: [[0, 0, 0], [0, 0, 0]], radius: 1}]", "tube: needs at least 2"},
             {"parts: [{tube: [[0, 0, 0], [0, 1, 0]], radius: [1, 2, 3]}]",
              "radius: must be one radius, or 2"},
             {"parts: [{flesh: [{sphere: 1, mode: Cut}]}]", "flesh: there is nothing yet to cut"},
             {"parts: [{model: nothing}]", "model: there is no assets/models/nothing.yaml"},
             {"without: [tail]", "without: the base has no part \"tail\""},
         })
        EXPECT_THAT([&] { Parse(fmt::format("\n{}", line)); },
                    ThrowsMessage<AssetError>(HasSubstr(fmt::format("thing.yaml:2: {}", complaint))));
}

TEST(Model, EveryModelInTheGameLoads) {
    // A failed expectation does not end the loop, so one run names every model that is broken.
    for (const std::string& name : ListAssets("models", ".yaml"))
        EXPECT_NO_THROW(Model::Load(name)) << name;
}

} // namespace
} // namespace drennholt
