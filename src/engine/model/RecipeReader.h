#pragma once

#include "engine/model/Recipe.h"
#include "engine/model/RecipeFile.h"
#include "engine/model/Solids.h"

#include <map>
#include <optional>

namespace drennholt {

/// Walks the tree of parts in a model's file and writes out its `Recipe`.
class RecipeReader {
public:
    explicit RecipeReader(const DataNode& file);

    Recipe recipe;

private:
    /// What a part takes from those that hold it.
    struct Context {
        const RecipeFile* model = nullptr;
        const DataNode* file = nullptr;
        int inclusions = 0;
        /// To the model's space, at rest.
        Mat4 matrix{1};
        /// Left and right have changed places.
        bool swapped = false;
        std::optional<Color> color;
        std::shared_ptr<const Material> material;
        std::optional<int> bone;
        bool supple = false;
        int node = 0;
        /// Inside a part of flesh.
        std::optional<int> body;
        FleshShape::Mode mode = FleshShape::Mode::Add;
        float blend = 0.03f;
    };

    struct PartKind {
        std::string_view name;
        std::string_view fields;
        void (RecipeReader::*read)(const DataNode& part, const Context& context);
    };

    void ReadModel(const RecipeFile& model, Context context);
    void ReadParts(std::span<const DataNode> parts, const Context& context);
    void ReadPart(const DataNode& part, const Context& context);
    static std::vector<Context> CopiesOf(const DataNode& part, const Context& context);
    Context Inherit(const DataNode& part, Context context);

    void AddSolid(Loft loft, const Context& context);
    void ReadGroup(const DataNode& part, const Context& context);
    void ReadNode(const DataNode& part, const Context& context);
    void ReadInclusion(const DataNode& part, const Context& context);
    void ReadBrush(const DataNode& part, const Context& context);

    // In RecipeReaderFlesh.cpp.
    void ReadFlesh(const DataNode& part, const Context& context);
    void ReadCapsule(const DataNode& part, const Context& context);
    void ReadEllipsoid(const DataNode& part, const Context& context);
    void ReadSoftBox(const DataNode& part, const Context& context);
    void ReadRing(const DataNode& part, const Context& context);
    void AddShape(const FleshShape::Form& form, const DataNode& part, const Context& context);

    /// On the side that the recipe names, whatever the mirrors.
    int BoneNamed(const DataNode& name) const;
    int Sided(int bone, const Context& context) const;
    /// The one that the context names, or else the one nearest to a point of the part.
    int BoneFor(Vec3 point, const Context& context) const;
    /// From the part's space to where the mesh is built.
    Mat4 BindMatrix(int bone, const Context& context) const;
    int BatchFor(const Context& context);
    void Cover(const Bounds& bounds, const Context& context);

    /// So that parts which share a material share a mesh.
    std::map<const DataNode*, std::shared_ptr<const Material>> materials;
    /// Named flesh, for a later part of the same name to add to.
    std::map<std::string, int> bodiesByName;
};

} // namespace drennholt
