#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlObject.h"

#include <map>
#include <memory>

namespace drennholt {

/// Uploads meshes and textures when they are first drawn, and keeps each copy as long as its original lives.
class GpuCache {
public:
    void Draw(const std::shared_ptr<const Mesh>& mesh);

    /// None binds plain white. Colours arrive in the shader multiplied by their alpha. `blendMipmaps` hides
    /// the steps between them, and doubles the cost.
    void Bind(TextureUnit unit, const std::shared_ptr<const Texture>& texture, bool blendMipmaps = false);

    /// Frees the copies of what no longer exists.
    void Sweep();

private:
    struct GpuMesh {
        explicit GpuMesh(const Mesh& mesh);

        GlVertexArray layout;
        GlBuffer vertices;
        GlBuffer indices;
        /// The skin, or the baked light.
        GlBuffer extra;
    };

    struct GpuTexture {
        GlTexture name;
        int revision = -1;
        GLint minify = 0;
    };

    template <class Original, class Copy>
    using Copies = std::map<std::weak_ptr<const Original>, Copy, std::owner_less<>>;

    Copies<Mesh, GpuMesh> meshes;
    Copies<Texture, GpuTexture> textures;
    std::shared_ptr<const Texture> white;
};

} // namespace drennholt
