/*
 * Checks materials and particle effects from their YAML text to the values they produce, mostly
 * without drawing anything. One group loads the real assets, and another feeds in short snippets
 * through MaterialOf to see errors, generated wear and per-renderer copies. The mesh and particle
 * tests compare geometry and particle counts with values that can be worked out by hand.
 */
#include "Sets.h"
#include "engine/core/Assets.h"
#include "engine/render/ParticleEmitter.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Material, EveryOneInTheAssetsLoads) {
    // Goes by the directory listing, so a new material file is covered without touching this test.
    for (const std::string& file : ListAssets("materials", ".yaml"))
        for (const DataNode& node : DataNode::Load("materials/" + file + ".yaml").Fields())
            EXPECT_NO_THROW(Material::Load(node.Key())) << node.Key();
    for (const DataNode& node : DataNode::Load("data/particles.yaml").Fields())
        EXPECT_NO_THROW(ParticleEffect::Load(node.Key())) << node.Key();
}

TEST(Material, ABrokenOneNamesItsFileAndLine) {
    for (const char* field : {"texture: no-such", "like: no-such", "colour: 1", "tile: 0", "blend: Glass",
                              "wear: [{patches: [0, 4]}]"})
        EXPECT_THAT([field] { MaterialOf(std::string("gloss: 1\n") + field); },
                    ThrowsMessage<AssetError>(HasSubstr("test.yaml:2")))
            << field;
}

TEST(Material, WearCoversItsShareAndTiles) {
    const auto material = MaterialOf(R"(wear: [{color: "#000000", patches: [6, 6], coverage: 0.5}])");
    const auto pixels = material->texture->Pixels();
    // Only a reference; the pointer above keeps the bitmap for the loops below.
    const Bitmap& worn = *pixels;
    float sum = 0;
    float steepest = 0;
    for (int y = 0; y < worn.height; ++y)
        for (int x = 0; x < worn.width; ++x) {
            const float here = worn.Get(x, y).r;
            sum += here;
            // The remainder wraps the last column and row round to the first, so a visible seam
            // between tiles would count as a steep step.
            steepest = std::max({steepest, std::abs(here - worn.Get((x + 1) % worn.width, y).r),
                                 std::abs(here - worn.Get(x, (y + 1) % worn.height).r)});
        }
    EXPECT_NEAR(sum / worn.width / worn.height, 0.5f, 0.15f);
    EXPECT_LT(steepest, 0.4f);
}

TEST(MeshRenderer, ChangesItsOwnMaterialsOnly) {
    const auto shared = MaterialOf();
    MeshRenderer hurt(BoxMesh({}, Vec3(1)), shared);
    const auto own = hurt.MaterialInstances().at(0);
    // Set under one name and read back under another: both reach the same colour.
    own->SetColor("_Color", kBlack);
    EXPECT_EQ(hurt.Parts()[0].material->GetColor("_BaseColor"), kBlack);
    EXPECT_EQ(shared->color, kWhite);
    EXPECT_EQ(hurt.MaterialInstances().at(0), own);
    EXPECT_TRUE(own->HasProperty("_ColorOverlayAmount"));
    EXPECT_FALSE(MaterialOf("unlit: true")->HasProperty("_ColorOverlay"));
}

TEST(MeshBuilder, KeepsFrontsOutwardThroughAMirror) {
    MeshBuilder builder;
    builder.Append(*BoxMesh(Vec3(-1), Vec3(1)));
    // The scale of -1 in x mirrors the box, which reverses the winding of its triangles unless
    // Append turns them back.
    builder.Append(*BoxMesh(Vec3(-1), Vec3(1)), ComposeMatrix({}, Euler(10, 20, 30), {-1, 2, 3}));
    const auto mesh = builder.Build();
    for (std::size_t first = 0; first < mesh->indices.size(); first += 3) {
        const Vertex& corner = mesh->vertices[mesh->indices[first]];
        // Both boxes are centred on the origin, so a corner's position also serves as an outward
        // direction to test against.
        EXPECT_GT(glm::dot(mesh->AreaVector(first), corner.position), 0);
        EXPECT_LT(Angle(mesh->AreaVector(first), corner.normal), 0.1f);
    }
}

using ParticleTest = DeviceTest;

TEST_F(ParticleTest, ABurstFallsAndAStreamLastsUntilStopped) {
    const auto effect = std::make_shared<ParticleEffect>(ParticleEffect::From(DataNode::Parse(
        "{material: {}, burst: 5, rate: 10, life: [2, 2], spread: 0, speed: [10, 10], gravity: 10}",
        "test.yaml")));
    ParticleEmitter& emitter = World().Create("Fountain").Add<ParticleEmitter>(effect);
    device->Run(0.95);
    // The burst's 5 and 10 from the stream. The height is 10 * 0.95 - 10 * 0.95² / 2, about 4.99.
    ASSERT_EQ(emitter.Particles().size(), 15u);
    EXPECT_NEAR(emitter.Particles()[0].position.y, 5, 0.1f);

    device->Run(100);
    // The burst is long gone; at 10 a second and a life of 2 seconds, the stream holds 20.
    EXPECT_EQ(emitter.Particles().size(), 20u);
    emitter.Stop();
    device->Run(1);
    // Those emitted in the last second before the stop are still alive.
    EXPECT_EQ(emitter.Particles().size(), 10u);
    device->Run(1);
    EXPECT_TRUE(emitter.Particles().empty());

    emitter.Object().SetActive(false);
    emitter.Object().SetActive(true);
    // Switching the object back on bursts again at once, even after Stop.
    EXPECT_EQ(emitter.Particles().size(), 5u);
}

} // namespace
} // namespace drennholt
