/*
 * Reads flesh and the shapes inside it. `ReadFlesh` picks or creates a body and puts its index
 * into the context, and the readers for single shapes then reach that body through `AddShape`.
 * These readers need that index to be set, which `ReadPart` ensures by offering them only inside
 * flesh. Shapes are kept in the order they are read, and the first must add.
 */
#include "engine/model/RecipeFields.h"
#include "engine/model/RecipeReader.h"

namespace drennholt {

namespace {

constexpr int kFewestTriangles = 20;
constexpr int kMostTriangles = 20'000;

void ReadSettings(const DataNode& part, Flesh& flesh) {
    if (const DataNode* triangles = part.Find("triangles"))
        flesh.triangles = ReadCount(*triangles, kFewestTriangles, kMostTriangles);
    // The present value is the fallback, so a later part of the same name changes only what it
    // writes.
    flesh.cell = ReadLength(part, "cell", flesh.cell);
    flesh.give = ReadLength(part, "give", flesh.give);
    if (const DataNode* lumps = part.Find("lumps")) {
        lumps->AllowOnly({"size", "depth"});
        flesh.lumpSize = ReadSize((*lumps)["size"]);
        flesh.lumpDepth = std::abs(lumps->Get<float>("depth"));
    }
}

} // namespace

void RecipeReader::ReadFlesh(const DataNode& part, const Context& context) {
    Context inside = context;
    inside.body = static_cast<int>(recipe.bodies.size());
    // `emplace` keeps an existing entry. With two bodies, a new name gets index 2 and a body is
    // added below, while a known name gets its old index. Mirrored copies of named flesh therefore
    // share one body, in the batch that the first part chose.
    if (const DataNode* name = part.Find("name"))
        inside.body = bodiesByName.emplace(name->As<std::string>(), *inside.body).first->second;
    if (*inside.body == std::ssize(recipe.bodies))
        recipe.bodies.push_back({.batch = BatchFor(context)});

    ReadSettings(part, recipe.bodies[*inside.body].flesh);
    ReadParts(part["flesh"].Items(), inside);
    if (recipe.bodies[*inside.body].flesh.shapes.empty())
        part["flesh"].Fail("needs a shape");
}

void RecipeReader::ReadCapsule(const DataNode& part, const Context& context) {
    const std::span<const DataNode> ends = part["capsule"].Items();
    if (ends.size() < 2)
        part["capsule"].Fail("needs at least two points or bones");
    const std::vector<float> radii = ReadRadii(part["radius"], ends.size());
    // The joint is that of the bone as named, even in a mirrored copy, because the context's
    // matrix already carries the point across. Only the bone that moves the link is changed for
    // its twin.
    const auto pointAt = [this](const DataNode& end) {
        if (end.IsList())
            return end.As<Vec3>();
        const int bone = BoneNamed(end);
        return recipe.skeleton->Bones()[bone].joint;
    };

    // Neighbouring ends make one capsule, so three ends with radii 3, 2 and 1 give two: from 3 to
    // 2, then from 2 to 1.
    for (std::size_t end = 1; end < ends.size(); ++end) {
        const DataNode& start = ends[end - 1];
        Context link = context;
        // Overrides a bone taken from a holder, but not one that the part itself names.
        if (!start.IsList() && !part.Find("bone"))
            link.bone = Sided(BoneNamed(start), context);
        // Links that blended into each other would swell at every joint.
        if (end > 1 && context.mode != FleshShape::Mode::Stain)
            link.blend = 0;
        AddShape(FleshShape::Capsule{pointAt(start), pointAt(ends[end]), radii[end - 1], radii[end]}, part,
                 link);
    }
}

void RecipeReader::ReadEllipsoid(const DataNode& part, const Context& context) {
    AddShape(FleshShape::Ellipsoid{ReadSize(part["sphere"])}, part, context);
}

void RecipeReader::ReadSoftBox(const DataNode& part, const Context& context) {
    const Vec3 half = ReadSize(part["box"]) / 2.0f;
    // The rounding stops at the smallest half: a box of 2, 1 and 4 with a "round" of 0.8 gets 0.5.
    AddShape(FleshShape::Box{half, std::min({ReadLength(part, "round", 0), half.x, half.y, half.z})}, part,
             context);
}

void RecipeReader::ReadRing(const DataNode& part, const Context& context) {
    AddShape(FleshShape::Ring{ReadLength(part["ring"]), ReadLength(part["thickness"])}, part, context);
}

void RecipeReader::AddShape(const FleshShape::Form& form, const DataNode& part, const Context& context) {
    std::vector<FleshShape>& shapes = recipe.bodies[*context.body].flesh.shapes;
    if (shapes.empty() && context.mode != FleshShape::Mode::Add)
        part.Fail("there is nothing yet to cut or to colour");

    const int bone = BoneFor(BoundsOf(form).Center(), context);
    FleshShape& shape = shapes.emplace_back(form, BindMatrix(bone, context));
    shape.mode = context.mode;
    shape.blend = context.blend;
    shape.bone = bone;
    // A cut takes a colour only if its own part has one, not one passed down.
    if (context.mode != FleshShape::Mode::Cut || part.Find("color"))
        shape.color = context.color.value_or(kWhite);
    // Cuts and stains add nothing outside the flesh, so they leave the bounds alone.
    if (context.mode == FleshShape::Mode::Add)
        Cover(BoundsOf(form), context);
}

} // namespace drennholt
