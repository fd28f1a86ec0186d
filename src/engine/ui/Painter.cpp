/*
 * Carries rectangles, outlines, fans and glyphs from an area's own units to the surface and
 * appends them to the draw list. MoveTo chooses the area whose transform, clip and tint the
 * drawing calls then use, so it has to come first. It also decides between two paths: upright,
 * unscaled areas on the screen get rectangles snapped to whole pixels, and the rest get freely
 * placed quads. Outlines and the glyphs that are not fitted to pixels end in Fill, which applies
 * the tint.
 */
#include "engine/ui/Painter.h"

#include "engine/scene/Device.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <vector>

namespace drennholt {

namespace {

struct Atlases {
    GlyphAtlas screen{{.mipmaps = false}};
    GlyphAtlas world{{.mipmaps = true}};
};

/// The next size up on a ladder, so that text which grows or comes closer needs only a few.
float RoundUpToRung(float size, float rungsPerDoubling) {
    // Works in powers of two: with two rungs to a doubling, 20 has the logarithm 4.32, goes up to
    // 4.5 and comes out as 23. With one rung it goes up to 5, which is 32.
    return std::round(std::exp2(std::ceil(std::log2(size) * rungsPerDoubling) / rungsPerDoubling));
}

} // namespace

Painter::Painter(DrawList& list, Surface surface, float pixelsPerUnit)
    : list(list), surface(surface), canvasPixelsPerUnit(pixelsPerUnit) {}

void Painter::MoveTo(const Area& next) {
    constexpr float kTolerance = 1e-4f;
    area = next;
    list.clip = area.clip;
    // An area counts as pixel-aligned only if one unit to the right is exactly the canvas's number
    // of pixels to the right, and one unit up is as many pixels towards smaller y. At 1.5 pixels
    // per unit, a widget enlarged by 1.1 has a first column of (1.65, 0) and fails.
    onPixels = surface == Surface::Screen &&
               Distance(Vec2(area.toSurface[0]), Vec2(canvasPixelsPerUnit, 0)) < kTolerance &&
               Distance(Vec2(area.toSurface[1]), Vec2(0, -canvasPixelsPerUnit)) < kTolerance;
}

void Painter::ClipTo(const Rect& rect) {
    area.ClipTo(rect);
    // Both copies have to agree: the area's clip decides what is skipped here, and the list's goes
    // with what is added.
    list.clip = area.clip;
}

void Painter::Fill(const Rect& rect, Color color, const std::shared_ptr<const Texture>& texture,
                   const Rect& uv) {
    if (color.a <= 0 || rect.Size().x <= 0 || rect.Size().y <= 0 || IsClippedAway(area.SurfaceBounds(rect)))
        return;
    color = color * area.tint;
    if (onPixels)
        return list.AddRect(ToPixels(rect), color, texture, uv);
    // The corners run from the top left by way of the top right and bottom right to the bottom
    // left. Since y points up here, the rectangle's largest y goes with the smallest v.
    list.AddQuad({{{area.ToSurface({rect.min.x, rect.max.y}), uv.min, color},
                   {area.ToSurface(rect.max), {uv.max.x, uv.min.y}, color},
                   {area.ToSurface({rect.max.x, rect.min.y}), uv.max, color},
                   {area.ToSurface(rect.min), {uv.min.x, uv.max.y}, color}}},
                 texture);
}

void Painter::Outline(const Rect& rect, float thickness, Color color) {
    // A whole number of pixels, or the four sides would not come out alike.
    if (onPixels)
        thickness = std::max(1.0f, std::floor(thickness * canvasPixelsPerUnit)) / canvasPixelsPerUnit;
    // At 1.5 pixels per unit, a thickness of 1 is 1.5 pixels and becomes 1 pixel, or 0.67 units; a
    // thickness of 0.5 would floor to nothing and is raised to 1 pixel.
    const Rect inner{rect.min + thickness, rect.max - thickness};
    // The bottom and top strips take the full width and the sides only the height between them. No
    // corner is covered twice, which would show in a translucent color.
    Fill({rect.min, {rect.max.x, inner.min.y}}, color);
    Fill({{rect.min.x, inner.max.y}, rect.max}, color);
    Fill({{rect.min.x, inner.min.y}, {inner.min.x, inner.max.y}}, color);
    Fill({{inner.max.x, inner.min.y}, {rect.max.x, inner.max.y}}, color);
}

void Painter::Fan(std::span<const DrawList::Vertex> corners, const std::shared_ptr<const Texture>& texture) {
    std::vector<DrawList::Vertex> placed;
    std::vector<std::uint32_t> triangles;
    for (std::uint32_t index = 0; index < corners.size(); ++index) {
        // The tint is applied here because fans go to the list without passing through Fill.
        placed.push_back(
            {area.ToSurface(corners[index].position), corners[index].uv, corners[index].color * area.tint});
        // From the third corner on, each one closes a triangle with the first corner and the one
        // before it: four corners give 0, 1, 2 and 0, 2, 3. Fewer than three give no triangles.
        if (index >= 2)
            triangles.insert(triangles.end(), {0, index - 1, index});
    }
    list.AddTriangles(placed, triangles, texture);
}

void Painter::Glyph(Font font, GlyphId id, float fontSize, Vec2 pen, Color color) {
    // The glyph's real bounds are known only after the atlas lookup, so a generous box stands in
    // for them. A size of 20 with the pen at (100, 50) tests from (80, 30) to (140, 90).
    if (color.a <= 0 || IsClippedAway(area.SurfaceBounds({pen - fontSize, pen + 2 * fontSize})))
        return;
    GlyphAtlas& atlas = surface == Surface::Screen ? Service<Atlases>().screen : Service<Atlases>().world;

    if (const float size = fontSize * canvasPixelsPerUnit; onPixels && size <= GlyphAtlas::kLargestSize) {
        const Vec2 exact = area.ToSurface(pen);
        // The base line goes to a whole pixel, while the fraction of x is kept for the lookup. A
        // pen at (10.7, 20.4) gives the pixel (10, 20) and passes on 0.7.
        const Vec2 pixel{std::floor(exact.x), std::round(exact.y)};
        const GlyphAtlas::Entry& glyph = atlas.FindFitted(font, id, size, exact.x - pixel.x);
        // Glyph bounds have y up and the surface has y down, so the top edge lies at the pen's y
        // minus the largest y.
        const Vec2 topLeft = pixel + Vec2(glyph.bounds.min.x, -glyph.bounds.max.y);
        return list.AddRect({topLeft, topLeft + glyph.bounds.Size()}, color * area.tint, glyph.page,
                            glyph.uv);
    }
    const float size = RasterSize(fontSize);
    const GlyphAtlas::Entry& glyph = atlas.Find(font, id, size);
    // The bounds are measured at the raster size and are brought back to the font's: size 20 drawn
    // from 32 shrinks them by 0.625. The color goes in untinted, since Fill would otherwise tint
    // it twice.
    Fill({pen + glyph.bounds.min * (fontSize / size), pen + glyph.bounds.max * (fontSize / size)}, color,
         glyph.page, glyph.uv);
}

Rect Painter::ToPixels(const Rect& rect) const {
    // Off the halves, where two edges that should meet could round apart.
    constexpr float kBias = 0.01f;
    const Rect bounds = area.SurfaceBounds(rect);
    // Edges are rounded, not sizes, so neighbours that share an edge still share it afterwards. A
    // side of at least half a pixel keeps one pixel: 10.6 to 11.3 rounds to 11 at both ends and is
    // widened to 12. A thinner one may vanish.
    const Vec2 min = glm::round(bounds.min + kBias);
    return {min, glm::max(glm::round(bounds.max + kBias), min + glm::step(0.5f, bounds.Size()))};
}

float Painter::RasterSize(float fontSize) const {
    constexpr float kSmallestOnScreen = 8;
    constexpr float kSmallestInWorld = 32;
    // The longer axis decides, so that uneven scaling does not leave one direction short of
    // detail. On the screen the transform already contains the pixels per unit; in the world they
    // are multiplied in below.
    const float scale = std::max(Length(Vec2(area.toSurface[0])), Length(Vec2(area.toSurface[1])));
    // Only the world's atlas has mipmaps, so the screen needs the finer ladder.
    const float size =
        surface == Surface::Screen
            ? RoundUpToRung(std::max(fontSize * scale, kSmallestOnScreen), 2)
            : RoundUpToRung(std::max(fontSize * scale * canvasPixelsPerUnit, kSmallestInWorld), 1);
    // Text beyond the largest size is stretched from it.
    return std::min(size, GlyphAtlas::kLargestSize);
}

// Bounds that merely touch the clip's edge count as outside, as they would cover nothing.
bool Painter::IsClippedAway(const Rect& bounds) const {
    return glm::any(glm::greaterThanEqual(bounds.min, area.clip.max)) ||
           glm::any(glm::lessThanEqual(bounds.max, area.clip.min));
}

} // namespace drennholt
