/*
 * Holds the three shaders and the one set of buffers that screen and world drawing share, refilled
 * for each list.
 */
#pragma once

#include "engine/render/FramePlan.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/Shader.h"

namespace drennholt {

/// Draws `DrawList`s.
class FlatPainter {
public:
    explicit FlatPainter(GpuCache& cache);

    void PaintOnScreen(const DrawList& list, Vec2 screenSize);
    void PaintInWorld(const PlacedDrawList& placed, const FramePlan& plan);

private:
    void Upload(const DrawList& list) const;

    // Must outlive the painter, which only refers to it.
    GpuCache& cache;
    Shader plainOnScreen;
    Shader onScreen;
    Shader inWorld;
    GlVertexArray layout;
    GlBuffer vertices;
    GlBuffer indices;
};

} // namespace drennholt
