#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/GlObject.h"

namespace drennholt {

/// Textures to draw into.
class RenderTarget {
public:
    enum class Holds { Color, Depth, ColorAndDepth };

    explicit RenderTarget(Holds holds) : holds(holds) {}

    /// What is drawn from now on goes here. A new size loses the old picture.
    void Begin(glm::ivec2 newSize);
    /// Its colour, or its depth to compare with when that is all that it holds.
    void Bind(TextureUnit unit) const;

private:
    void Allocate();

    Holds holds;
    glm::ivec2 size{};
    GlFramebuffer framebuffer;
    GlTexture color;
    GlTexture depth;
};

} // namespace drennholt
