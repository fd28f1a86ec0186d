/*
 * Walks the parts of a model, depth first, and fills in `recipe`. The skeleton comes first,
 * because parts look up bones as they are read. `ReadPart` finds a part's kind, checks its fields,
 * asks `CopiesOf` for the mirrored and repeated contexts, and runs the kind's reader once for
 * each, after `Inherit` has added the part's own settings. Groups, nodes, inclusions and flesh
 * lead back to `ReadParts` with the new context. Contexts are passed down and never back up, so
 * siblings do not affect each other through them; what they share is `recipe`, `materials` and
 * `bodiesByName`.
 */
#include "engine/model/RecipeReader.h"

#include "engine/core/Assets.h"
#include "engine/core/Text.h"
#include "engine/model/RecipeFields.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

constexpr std::string_view kCommonFields = "name at turn scale mirror repeat color bone";
constexpr std::string_view kMadeFields = "material supple";
constexpr std::string_view kFleshFields = "mode blend";
// Counts nesting, not the total: eight inclusions inside one another pass and a ninth fails, while
// any number may stand side by side.
constexpr int kDeepestInclusion = 8;
constexpr int kMostRepeats = 256;
constexpr float kOcclusionOfFlesh = 0.7f;

void AllowOnly(const DataNode& part, std::initializer_list<std::string_view> lists) {
    std::vector<std::string> allowed = Split(fmt::format("{}", fmt::join(lists, " ")), ' ');
    // A kind without fields of its own puts two spaces in a row, which would leave an empty word
    // in the list.
    std::erase(allowed, "");
    for (const DataNode& field : part.Fields())
        if (std::ranges::count(allowed, field.Key()) == 0)
            field.Fail(fmt::format("is not one of the fields: {}", fmt::join(allowed, " ")));
}

/// Notes the names of the kinds that the part is not.
template <class Kind>
const Kind* KindOf(const DataNode& part, std::span<const Kind> kinds, std::string& others) {
    // The first kind in the table wins. A part with both "group" and "node" is taken as a group,
    // and `AllowOnly` then refuses its "node".
    for (const Kind& kind : kinds) {
        if (part.Find(kind.name))
            return &kind;
        others.append(" ").append(kind.name);
    }
    return nullptr;
}

} // namespace

RecipeReader::RecipeReader(const DataNode& file) {
    const RecipeFile model(file);
    // With "animations" present, their skeleton is used and a "skeleton" field is not looked at.
    if (const DataNode* animations = model.Find("animations")) {
        recipe.controller = AnimatorController::From(*animations);
        recipe.skeleton = recipe.controller->skeleton;
        if (recipe.skeleton->BoneCount() == 0)
            animations->Fail("these animations have no skeleton");
    } else if (const DataNode* skeleton = model.Find("skeleton")) {
        recipe.skeleton = Skeleton::From(*skeleton);
    }

    ReadModel(model, {.material = CachedAsset<Material>("plain", [] { return Material{}; })});
    // Only solids and added flesh widen the bounds, so a model of nothing but empty nodes or
    // brushes fails here.
    if (recipe.bounds.IsEmpty())
        file.Fail("a model needs a part");

    const DataNode* occlusion = model.Find("occlusion");
    recipe.occlusion = occlusion               ? Clamp01(occlusion->As<float>())
                       : recipe.bodies.empty() ? 0
                                               : kOcclusionOfFlesh;
}

void RecipeReader::ReadModel(const RecipeFile& model, Context context) {
    context.model = &model;
    // Base first, so that flesh named in the base exists by the time a later file adds to it.
    for (const DataNode* file : model.Files()) {
        context.file = file;
        ReadParts(file->Items("parts"), context);
    }
}

void RecipeReader::ReadParts(std::span<const DataNode> parts, const Context& context) {
    for (const DataNode& part : parts)
        if (!context.model->Omits(*context.file, part.Get("name", part.Get("node", std::string()))))
            ReadPart(part, context);
}

void RecipeReader::ReadPart(const DataNode& part, const Context& context) {
    static constexpr PartKind kMadeKinds[] = {
        {"group", "", &RecipeReader::ReadGroup},
        {"node", "parts", &RecipeReader::ReadNode},
        {"model", "palette materials", &RecipeReader::ReadInclusion},
        {"flesh", "blend triangles cell give lumps", &RecipeReader::ReadFlesh},
        {"blendShape", "radius move grow", &RecipeReader::ReadBrush},
    };
    static constexpr PartKind kFleshKinds[] = {
        {"group", "", &RecipeReader::ReadGroup},        {"capsule", "radius", &RecipeReader::ReadCapsule},
        {"sphere", "", &RecipeReader::ReadEllipsoid},   {"box", "round", &RecipeReader::ReadSoftBox},
        {"ring", "thickness", &RecipeReader::ReadRing},
    };

    // Collects names over both lookups, so that the message can offer solids and other kinds
    // alike. Inside flesh the solids are not searched, and so not offered.
    std::string choices;
    if (const SolidKind* kind = context.body ? nullptr : KindOf(part, SolidKinds(), choices)) {
        AllowOnly(part, {kind->name, kind->fields, kSolidFields, kCommonFields, kMadeFields});
        const Loft loft = ReadSolid(*kind, part);
        for (const Context& copy : CopiesOf(part, context))
            AddSolid(loft, Inherit(part, copy));
        return;
    }

    using Kinds = std::span<const PartKind>;
    const PartKind* kind = KindOf(part, context.body ? Kinds(kFleshKinds) : Kinds(kMadeKinds), choices);
    if (!kind)
        part.Fail("a part needs one of the fields:" + choices);
    AllowOnly(part, {kind->name, kind->fields, kCommonFields, context.body ? kFleshFields : kMadeFields});
    // The reader runs anew for each copy: a group of three parts with a "repeat" of 4 reads twelve
    // parts.
    for (const Context& copy : CopiesOf(part, context))
        (this->*kind->read)(part, Inherit(part, copy));
}

std::vector<RecipeReader::Context> RecipeReader::CopiesOf(const DataNode& part, const Context& context) {
    std::vector<Context> mirrored{context};
    for (const char axis : part.Get("mirror", std::string())) {
        if (axis < 'x' || axis > 'z')
            part["mirror"].Fail("must be one or more axes, such as x or xz");
        // Walks a snapshot, since the loop adds to `mirrored`. Each axis doubles the list: "xz"
        // gives the original, x, z, and both together.
        for (Context copy : std::vector(mirrored)) {
            // Negating a column on the right of the matrix mirrors in the holder's space, before
            // the part's own "at" and "turn" apply.
            copy.matrix[axis - 'x'] *= -1;
            // Only x exchanges left and right, and a second mirror in x further in changes them
            // back.
            copy.swapped ^= axis == 'x';
            mirrored.push_back(std::move(copy));
        }
    }

    const DataNode* repeat = part.Find("repeat");
    if (!repeat)
        return mirrored;
    repeat->AllowOnly({"count", "step", "turn"});
    std::vector<Context> copies;
    for (int index = 0; index < ReadCount((*repeat)["count"], 1, kMostRepeats); ++index) {
        const auto times = static_cast<float>(index);
        // Both are multiplied by the index rather than built up from copy to copy, so an earlier
        // turn does not bend the path. A step of 2 puts three copies at 0, 2 and 4.
        const BonePose moved{repeat->Get("step", Vec3{}) * times, Euler(repeat->Get("turn", Vec3{}) * times)};
        // On the right of the mirror, so the row is mirrored too: a part at x = 1 with a step of 2
        // in x has its second copy at 3, and the twin of that at -3.
        for (const Context& copy : mirrored)
            copies.emplace_back(copy).matrix *= moved.Matrix();
    }
    return copies;
}

RecipeReader::Context RecipeReader::Inherit(const DataNode& part, Context context) {
    const DataNode* scale = part.Find("scale");
    context.matrix *= ComposeMatrix(part.Get("at", Vec3{}), Euler(part.Get("turn", Vec3{})),
                                    scale ? ReadSize(*scale) : Vec3(1));
    part.Read("supple", context.supple);
    part.Read("mode", context.mode);
    part.Read("blend", context.blend);
    // A blend passed down was checked where it was written, so a negative one is this part's own.
    if (context.blend < 0)
        part["blend"].Fail("must not be below 0");

    if (const DataNode* bone = part.Find("bone"))
        context.bone = Sided(BoneNamed(*bone), context);
    if (const DataNode* color = part.Find("color"))
        context.color = context.model->Resolve("palette", *color).As<Color>();
    if (const DataNode* name = part.Find("material")) {
        const DataNode& material = context.model->Resolve("materials", *name);
        // Keyed by the node that the name resolves to. Batches compare materials by pointer, so
        // reading one node twice would split its parts over two meshes.
        if (!materials.contains(&material))
            materials.emplace(&material, Material::From(material));
        context.material = materials[&material];
    }
    return context;
}

void RecipeReader::AddSolid(Loft loft, const Context& context) {
    // Taken before the loft is moved away below.
    const Bounds bounds = loft.GetBounds();
    const int bone = BoneFor(bounds.Center(), context);
    Cover(bounds, context);
    recipe.solids.push_back({std::move(loft), BindMatrix(bone, context), context.color.value_or(kWhite),
                             BatchFor(context), bone, context.supple});
}

void RecipeReader::ReadGroup(const DataNode& part, const Context& context) {
    ReadParts(part["group"].Items(), context);
}

void RecipeReader::ReadNode(const DataNode& part, const Context& context) {
    Recipe::Node node{part.Get<std::string>("node"), context.node};
    if (context.swapped)
        node.name = TwinName(node.name);
    // The bones move what has bones, so its nodes stay at the origin. A scale or mirror stays in the mesh.
    if (!recipe.skeleton)
        node.pose = {context.matrix[3], LookRotation(context.matrix[2], context.matrix[1])};

    // An equal node is used again, so two parts can fill the same one. With a skeleton the poses
    // are all alike, and the name and parent decide.
    const auto same = std::ranges::find_if(recipe.nodes, [&node](const Recipe::Node& other) {
        return other.name == node.name && other.parent == node.parent &&
               other.pose.position == node.pose.position && other.pose.rotation == node.pose.rotation;
    });
    Context inside = context;
    // For a new node this is the current size, which is the index it is about to get. It must be
    // worked out before `push_back`, which may invalidate `same`.
    inside.node = static_cast<int>(same - recipe.nodes.begin());
    if (same == recipe.nodes.end())
        recipe.nodes.push_back(std::move(node));
    ReadParts(part.Items("parts"), inside);
}

void RecipeReader::ReadInclusion(const DataNode& part, const Context& context) {
    Context inside = context;
    if (++inside.inclusions > kDeepestInclusion)
        part["model"].Fail("the model includes itself");
    // The temporary file lasts until `ReadModel` returns, which is long enough for the contexts
    // that point to it.
    ReadModel(RecipeFile(RecipeFile::Named(part["model"]), &part), inside);
}

void RecipeReader::ReadBrush(const DataNode& part, const Context& context) {
    const DataNode* grow = part.Find("grow");
    recipe.brushes.push_back({part.Get<std::string>("blendShape"), BindMatrix(BoneFor({}, context), context),
                              ReadSize(part["radius"]), part.Get("move", Vec3{}),
                              grow ? ReadSize(*grow) : Vec3(1)});
}

int RecipeReader::BoneNamed(const DataNode& name) const {
    if (!recipe.skeleton)
        name.Fail("the model has no skeleton");
    return recipe.skeleton->IndexOf(name.As<std::string>(), name);
}

int RecipeReader::Sided(int bone, const Context& context) const {
    // Needs a skeleton when swapped. Callers pass a bone from `BoneNamed`, which has already
    // failed if there is none.
    return context.swapped ? recipe.skeleton->Twin(bone) : bone;
}

int RecipeReader::BoneFor(Vec3 point, const Context& context) const {
    if (context.bone)
        return *context.bone;
    // The point is in the part's space and is moved into the model's before bones are compared.
    return recipe.skeleton ? recipe.skeleton->Nearest(context.matrix * Vec4(point, 1)) : 0;
}

Mat4 RecipeReader::BindMatrix(int bone, const Context& context) const {
    if (!recipe.skeleton)
        return context.matrix;
    const Bone& carrier = recipe.skeleton->Bones()[bone];
    // Read from the right: into the model's space at rest, then relative to the joint, then into
    // the bind pose. With the joint at height 1, a point at 1.5 becomes 0.5 before `bind` places
    // it.
    return (carrier.bind * BonePose{-carrier.joint}).Matrix() * context.matrix;
}

int RecipeReader::BatchFor(const Context& context) {
    const Recipe::Batch batch{context.node, context.material};
    // Batches are only added at the end, so indices already handed out to solids and bodies stay
    // valid.
    if (std::ranges::count(recipe.batches, batch) == 0)
        recipe.batches.push_back(batch);
    return static_cast<int>(std::ranges::find(recipe.batches, batch) - recipe.batches.begin());
}

void RecipeReader::Cover(const Bounds& bounds, const Context& context) {
    const Bounds covered = bounds.Transformed(context.matrix);
    recipe.bounds.Include(covered.min);
    recipe.bounds.Include(covered.max);
}

} // namespace drennholt
