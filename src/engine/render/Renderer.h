#pragma once

#include "engine/render/Bitmap.h"

#include <memory>

namespace drennholt {

class Device;

/// Draws what a device's main camera sees, and its interface over that, at the size of its `Display`. It
/// needs a `Window` or an `OffscreenContext` for as long as it lives, and may draw any number of devices.
/// Drawing changes nothing in the game. A broken shader throws `AssetError`.
class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Into the window, which then has to swap.
    void Draw(Device& device);

    /// Returns when the picture is finished.
    void DrawOffscreen(Device& device);
    Bitmap Capture(Device& device);

private:
    class Passes;
    std::unique_ptr<Passes> passes;
};

} // namespace drennholt
