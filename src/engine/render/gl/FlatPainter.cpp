/*
 * Draws lists of 2D triangles, either over the screen in pixels or on a plane in the world. Both
 * ways upload the whole list into one shared pair of buffers and then draw it batch by batch, so a
 * list must be drawn before the next is uploaded.
 */
#include "engine/render/gl/FlatPainter.h"

#include "engine/render/gl/MeshPainter.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace drennholt {

namespace {

void DrawTriangles(const DrawList::Batch& batch) {
    glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(batch.firstIndex * sizeof(std::uint32_t)));
}

} // namespace

FlatPainter::FlatPainter(GpuCache& cache)
    : cache(cache), plainOnScreen("flat"), onScreen("flat", "#define TEXTURED"),
      inWorld("flat", "#define TEXTURED\n#define IN_WORLD") {
    using Element = DrawList::Vertex;
    glBindVertexArray(layout);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    ReadAttribute<Element>(kPosition, 2, offsetof(Element, position));
    ReadAttribute<Element>(kUv, 2, offsetof(Element, uv));
    ReadAttribute<Element>(kColor, 4, offsetof(Element, color));
}

void FlatPainter::Upload(const DrawList& list) const {
    // Mesh drawing switches culling per material and may have left it on.
    glDisable(GL_CULL_FACE);
    // The layout comes first because it records which index buffer is bound.
    glBindVertexArray(layout);
    Fill(GL_ARRAY_BUFFER, vertices, list.Vertices(), GL_STREAM_DRAW);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices, list.Indices(), GL_STREAM_DRAW);
}

void FlatPainter::PaintOnScreen(const DrawList& list, Vec2 screenSize) {
    Upload(list);
    glEnable(GL_SCISSOR_TEST);
    for (const DrawList::Batch& batch : list.Batches()) {
        const Vec2 min = glm::round(glm::clamp(batch.clip.min, Vec2(0), screenSize));
        // With min as the lower bound, a clip that lies off the screen gets an empty box and not a
        // negative size, which GL rejects.
        const Vec2 max = glm::round(glm::clamp(batch.clip.max, min, screenSize));
        // GL counts rows from the bottom: on a screen 600 high, a clip from y 100 to 200 starts at
        // 400 and is 100 high.
        glScissor(min.x, screenSize.y - max.y, max.x - min.x, max.y - min.y);

        const Shader& shader = batch.texture ? onScreen : plainOnScreen;
        shader.Use();
        shader.Set("toClip", glm::ortho(0.0f, screenSize.x, screenSize.y, 0.0f));
        if (batch.texture)
            cache.Bind(kPictureUnit, batch.texture, true);
        DrawTriangles(batch);
    }
    glDisable(GL_SCISSOR_TEST);
}

void FlatPainter::PaintInWorld(const PlacedDrawList& placed, const FramePlan& plan) {
    Upload(placed.list);
    inWorld.Use();
    inWorld.Set("toClip", plan.view.toClip);
    inWorld.Set("toWorld", FromEye(placed.toWorld, plan.view));
    SetFog(inWorld, plan.fog);
    // It may lie right on the screen or the wall that shows it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    for (const DrawList::Batch& batch : placed.list.Batches()) {
        // A scissor box cannot follow a tilted plane, so here the shader gets the clip rectangle.
        inWorld.Set("clip", Vec4(batch.clip.min, batch.clip.max));
        cache.Bind(kPictureUnit, batch.texture, true);
        DrawTriangles(batch);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace drennholt
