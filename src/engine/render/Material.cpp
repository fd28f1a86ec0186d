/*
 * Reads materials from the asset files and gives access to some of their fields by name. `Load`
 * finds a definition, refuses rings and hands it to `Read`, which goes back to `Load` for `like`,
 * so a chain of likenesses is resolved from its far end. `From` takes either a name or fields
 * written in place. The methods that go by name share `ColorField`, which decides what colours a
 * material has.
 */
#include "engine/render/Material.h"

#include "engine/core/Assets.h"
#include "engine/render/Wear.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr std::string_view kOverlayAmount = "_ColorOverlayAmount";
constexpr std::string_view kEmissionKeyword = "_EMISSION";

// A pointer to the member, so that asking, reading and writing all go by the same names. It is
// null for what the material lacks.
Color Material::* ColorField(const Material& material, std::string_view name) {
    if (name == "_BaseColor" || name == "_Color")
        return &Material::color;
    if (name == "_EmissionColor")
        return &Material::emission;
    if (name == "_ColorOverlay" && !material.unlit)
        return &Material::overlayColor;
    return nullptr;
}

// Goes on after a match, so that a name used in two files fails whatever the order of the files.
// `RefuseRing` compares these pointers, so it relies on a name leading to the same node each time.
const DataNode* FindDefinition(std::string_view name) {
    const DataNode* found = nullptr;
    for (const std::string& file : ListAssets("materials", ".yaml"))
        if (const DataNode* node = DataNode::Load(fmt::format("materials/{}.yaml", file)).Find(name)) {
            if (found)
                node->Fail("another file has a material of this name");
            found = node;
        }
    return found;
}

std::shared_ptr<const Texture> Worn(std::shared_ptr<const Texture> clean, std::span<const DataNode> nodes) {
    constexpr int kPlainSize = 256;
    std::vector<Wear> layers;
    for (const DataNode& node : nodes)
        layers.push_back(Wear::From(node));

    // Holds its own copies of the texture and the layers, so that it needs neither the nodes nor
    // this call's variables when it runs.
    const auto make = [clean, layers] {
        // With no texture the wear goes on plain white, which leaves the material's colour as it
        // is.
        Bitmap bitmap = clean ? *clean->Pixels() : Bitmap(kPlainSize, kPlainSize);
        // The clean picture is seldom drawn as it is, and can be read again if it is.
        if (clean)
            clean->LetPixelsGo();
        else
            std::ranges::fill(bitmap.pixels, 255);
        // In the order of the file: each layer works on what those before it left.
        for (const Wear& layer : layers)
            layer.ApplyTo(bitmap);
        return bitmap;
    };
    return std::make_shared<const Texture>(make, TextureOptions{.repeat = true, .mipmaps = true});
}

Material Read(const DataNode& node) {
    node.AllowOnly({"like", "texture", "wear", "tile", "scroll", "color", "emission", "flickers", "gloss",
                    "ripple", "mottle", "unlit", "blend", "twoSided"});
    Material material;
    // Must come first, as it replaces every field. The fields after it then change this copy, not
    // the shared material it came from.
    if (const DataNode* like = node.Find("like"))
        material = *like->LoadWith(Material::Load);
    if (const DataNode* texture = node.Find("texture"))
        material.texture =
            texture->LoadWith([](const std::string& name) { return Texture::Load("textures/" + name); });
    // Comes after `texture`, as it wears whatever is there by now. If that was inherited and
    // already worn, the new layers go on top.
    if (const DataNode* wear = node.Find("wear"))
        material.texture = Worn(material.texture, wear->Items());
    if (const DataNode* tile = node.Find("tile")) {
        // A single number serves both ways: 2 means [2, 2].
        material.tile = tile->IsList() ? tile->As<Vec2>() : Vec2(tile->As<float>());
        if (material.tile.x == 0 || material.tile.y == 0)
            tile->Fail("a tile cannot be of size 0");
    }
    node.Read("scroll", material.scroll);
    node.Read("color", material.color);
    node.Read("emission", material.emission);
    node.Read("flickers", material.flickers);
    node.Read("gloss", material.gloss);
    node.Read("ripple", material.ripple);
    node.Read("mottle", material.mottle);
    node.Read("unlit", material.unlit);
    node.Read("blend", material.blend);
    node.Read("twoSided", material.twoSided);
    return material;
}

/// Materials that are like each other in a ring would load for ever.
void RefuseRing(const DataNode& definition) {
    std::vector<const DataNode*> chain;
    // If a is like b and b is like a, the chain holds a and b when a comes round again, and it
    // fails there. A name that is not found ends the walk, and is left for `Load` to report.
    for (const DataNode* node = &definition; node && node->Find("like");
         node = FindDefinition(node->Get<std::string>("like"))) {
        if (std::ranges::count(chain, node) > 0)
            (*node)["like"].Fail("the material is like itself");
        chain.push_back(node);
    }
}

} // namespace

std::shared_ptr<const Material> Material::Load(std::string_view name) {
    return CachedAsset<Material>(name, [name] {
        const DataNode* definition = FindDefinition(name);
        if (!definition)
            throw AssetError(fmt::format("assets/materials has no material \"{}\"", name));
        // Has to come before `Read`, which follows `like` without a check of its own.
        RefuseRing(*definition);
        return Read(*definition);
    });
}

// Fields written in place make a new material at each call, while a name gives the shared one.
std::shared_ptr<const Material> Material::From(const DataNode& node) {
    return node.IsMap() ? std::make_shared<const Material>(Read(node)) : node.LoadWith(Load);
}

bool Material::HasProperty(std::string_view name) const {
    return name == kOverlayAmount ? !unlit : ColorField(*this, name) != nullptr;
}

Color Material::GetColor(std::string_view name) const {
    const auto field = ColorField(*this, name);
    return field ? this->*field : kClear;
}

// `Load` and `From` hand out const materials, so a change is made on a copy.
void Material::SetColor(std::string_view name, Color value) {
    if (const auto field = ColorField(*this, name))
        this->*field = value;
}

float Material::GetFloat(std::string_view name) const {
    return name == kOverlayAmount && !unlit ? overlayAmount : 0;
}

void Material::SetFloat(std::string_view name, float value) {
    if (name == kOverlayAmount && !unlit)
        overlayAmount = value;
}

// Unlike the overlay, this does not depend on `unlit`. Turning it off leaves the emission colour
// as it was.
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keyword == kEmissionKeyword && emissionEnabled;
}

void Material::EnableKeyword(std::string_view keyword, bool enabled) {
    if (keyword == kEmissionKeyword)
        emissionEnabled = enabled;
}

} // namespace drennholt
