#pragma once

#include "engine/render/FramePlan.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Shader.h"

namespace drennholt {

/// Draws a plan's meshes. Without a GPU every instruction of a pixel counts and no branch is skipped, so each
/// mesh gets a shader that has only what it needs, compiled when first needed.
class MeshPainter {
public:
    explicit MeshPainter(GpuCache& cache) : cache(cache) {}

    /// First in a frame. It changes the render target.
    void PaintShadows(const FramePlan& plan);
    void Paint(const FramePlan& plan, const MeshDraw& draw);
    /// At the end of a frame, after the cache's: frees the shaders that it has let go unused.
    void Sweep();

private:
    /// Each is a define in the shaders.
    enum class Feature {
        TEXTURED,
        SHARP,
        LIT,
        LIGHT_MAP,
        PROBE,
        SKINNED,
        SHADOW,
        GLOSS,
        SHEEN,
        RIPPLE,
        CUTOUT,
        BEAM
    };

    struct Variant {
        Variant& With(Feature feature, bool wanted);
        auto operator<=>(const Variant&) const = default;

        unsigned features = 0;
        std::size_t lights = 0;
    };

    struct Compiled {
        template <class... Arguments>
        explicit Compiled(Arguments&&... arguments) : shader(std::forward<Arguments>(arguments)...) {}

        Shader shader;
        int lastDrawn = 0;
    };

    const Shader& Use(const Variant& variant);

    GpuCache& cache;
    std::map<Variant, Compiled> shaders;
    RenderTarget shadowMap{RenderTarget::Holds::Depth};
};

/// What a shader needs for common.glsl's fog.
void SetFog(const Shader& shader, const Fog& fog);

/// The matrix, with the eye as the world's origin.
Mat4 FromEye(Mat4 toWorld, const View& view);

} // namespace drennholt
