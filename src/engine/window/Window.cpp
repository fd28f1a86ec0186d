#include "engine/window/Window.h"

#include <SDL.h>

namespace drennholt {

namespace {

constexpr glm::ivec2 kSmallest{320, 180};

} // namespace

Window::Window(const std::string& title, glm::ivec2 size) : GlContext(Kind::Window, title, size) {
    SDL_SetWindowMinimumSize(Handle(), kSmallest.x, kSmallest.y);
    // Where it can, a late frame tears rather than waiting for the next refresh.
    if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
}

void Window::Measure(Display& display) const {
    glm::ivec2 units{};
    glm::ivec2 pixels{};
    SDL_GetWindowSize(Handle(), &units.x, &units.y);
    SDL_GL_GetDrawableSize(Handle(), &pixels.x, &pixels.y);
    if (units.x <= 0 || pixels.x <= 0 || pixels.y <= 0)
        return;
    display.width = pixels.x;
    display.height = pixels.y;
    display.scale = static_cast<float>(pixels.x) / units.x;
}

void Window::Swap() {
    SDL_GL_SwapWindow(Handle());
}

} // namespace drennholt
