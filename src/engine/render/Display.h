#pragma once

#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace drennholt {

/// In the order of their indices in the settings.
enum class Quality { Low, High };

/// A `DrawList` that stands in the scene: unlit, fogged, hidden by what is in front, and seen from both
/// sides.
struct PlacedDrawList {
    DrawList list;
    /// Takes (x, y, 0) in the list's pixels to the world.
    Mat4 toWorld{1};
};

/// The service that stands for a device's screen, whether or not anything is drawn on it.
struct Display {
    Vec2 Size() const { return {width, height}; }

    /// In pixels. Whoever owns the window keeps these three up to date.
    int width = 1280;
    int height = 720;
    /// Pixels to one of the window's own units: 2 on a high-DPI screen.
    float scale = 1;

    Quality quality = Quality::Low;
    /// Frames a second; 0 or less for as many as can be.
    int targetFrameRate = 60;

    // Raised each time a frame is drawn, and never on a device that does not draw.
    /// For what stands in the scene; only when there is a camera.
    Signal<std::vector<PlacedDrawList>&> drawWorld;
    /// For what is laid over the finished picture, sharp.
    Signal<DrawList&> drawScreen;
};

} // namespace drennholt
