#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace drennholt {

/// There is no display, or no OpenGL ES 3.0. The message is for the player.
struct CannotDraw : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What a `Renderer` needs, on the thread that made it. A process has one at a time.
class GlContext {
protected:
    enum class Kind { Window, Offscreen };

    /// Throws `CannotDraw`.
    GlContext(Kind kind, const std::string& title, glm::ivec2 size);
    ~GlContext();

    SDL_Window* Handle() const { return window.get(); }

private:
    struct Video {
        explicit Video(Kind kind);
        Video(const Video&) = delete;
        ~Video();
    };

    Video video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window;
    void* context = nullptr;
};

/// For drawing without a window. It needs no display.
class OffscreenContext : public GlContext {
public:
    OffscreenContext() : GlContext(Kind::Offscreen, "", {1, 1}) {}
};

} // namespace drennholt
