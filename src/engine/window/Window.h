#pragma once

#include "engine/render/Display.h"
#include "engine/window/GlContext.h"

namespace drennholt {

/// The game's window, which the player may resize. A `WindowEvents` must read its events each frame.
class Window : public GlContext {
public:
    /// `size` is in the desktop's units, which may be larger than pixels. Throws `CannotDraw`.
    explicit Window(const std::string& title, glm::ivec2 size = {1280, 720});

    /// Gives the display the window's present size and scale.
    void Measure(Display& display) const;
    /// Shows what has been drawn. It may wait for the screen, or may not: see `FramePacer`.
    void Swap();
};

} // namespace drennholt
