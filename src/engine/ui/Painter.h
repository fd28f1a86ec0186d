#pragma once

#include "engine/render/DrawList.h"
#include "engine/ui/Area.h"
#include "engine/ui/text/Font.h"

#include <memory>
#include <span>

namespace drennholt {

/// Turns a widget's shapes, given in its own units with y up, into a draw list's triangles. On the screen,
/// whatever is neither scaled nor turned lands on whole pixels.
class Painter {
public:
    enum class Surface { Screen, World };

    /// `pixelsPerUnit` is how large a unit of the canvas is seen.
    Painter(DrawList& list, Surface surface, float pixelsPerUnit);

    /// Takes on an object's place, clip and tint.
    void MoveTo(const Area& next);
    Vec2 Size() const { return area.size; }
    /// Until the next move.
    void ClipTo(const Rect& rect);

    /// The texture stands upright, so `uv.min` is at the top left.
    void Fill(const Rect& rect, Color color, const std::shared_ptr<const Texture>& texture = nullptr,
              const Rect& uv = DrawList::kWholeTexture);
    /// Just inside the rectangle.
    void Outline(const Rect& rect, float thickness, Color color);
    /// Triangles that all share the first corner.
    void Fan(std::span<const DrawList::Vertex> corners, const std::shared_ptr<const Texture>& texture);
    /// `pen` is on the base line.
    void Glyph(Font font, GlyphId id, float fontSize, Vec2 pen, Color color);

private:
    Rect ToPixels(const Rect& rect) const;
    float RasterSize(float fontSize) const;
    bool IsClippedAway(const Rect& bounds) const;

    DrawList& list;
    Surface surface;
    float canvasPixelsPerUnit;
    Area area;
    bool onPixels = false;
};

} // namespace drennholt
