#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlObject.h"

#include <map>
#include <memory>

namespace drennholt {

/// A texture, mesh or shader that no frame has drawn for this long leaves the GPU, and goes up again when it
/// is next drawn. Assets stay loaded for the whole process, so without this every place ever visited would
/// keep its pictures and shaders; on the software rasteriser they are main memory, a shader over a megabyte.
inline constexpr int kFramesUnusedBeforeFreed = 600;

/// Uploads meshes and textures when they are first drawn, and keeps each copy while its original lives and
/// frames go on drawing it.
class GpuCache {
public:
    void Draw(const std::shared_ptr<const Mesh>& mesh);

    /// None binds plain white. Colours arrive in the shader multiplied by their alpha. `blendMipmaps` hides
    /// the steps between them, and doubles the cost.
    void Bind(TextureUnit unit, const std::shared_ptr<const Texture>& texture, bool blendMipmaps = false);

    /// At the end of a frame: frees the copies of what no longer exists, or has not been drawn for
    /// `kFramesUnusedBeforeFreed` frames.
    void Sweep();
    /// Counts the frames swept.
    int Frame() const { return frame; }

private:
    struct GpuMesh {
        explicit GpuMesh(const Mesh& mesh);

        GlVertexArray layout;
        GlBuffer vertices;
        GlBuffer indices;
        /// The skin, or the baked light.
        GlBuffer extra;
        int lastDrawn = 0;
    };

    struct GpuTexture {
        GlTexture name;
        int revision = -1;
        GLint minify = 0;
        int lastDrawn = 0;
    };

    template <class Original, class Copy>
    using Copies = std::map<std::weak_ptr<const Original>, Copy, std::owner_less<>>;

    Copies<Mesh, GpuMesh> meshes;
    Copies<Texture, GpuTexture> textures;
    std::shared_ptr<const Texture> white;
    int frame = 0;
};

/// Erases the copies of a map from originals to copies that are stamped with `lastDrawn`.
template <class Copies>
void EraseUnused(Copies& copies, int frame) {
    std::erase_if(copies, [frame](const auto& entry) {
        return frame - entry.second.lastDrawn > kFramesUnusedBeforeFreed;
    });
}

} // namespace drennholt
