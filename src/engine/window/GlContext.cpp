#include "engine/window/GlContext.h"

#include <SDL.h>
#include <fmt/core.h>
#include <malloc.h>

#include <string_view>

#if __has_include(<X11/Xlib.h>)
// Last, for its macros.
#include <X11/Xlib.h>
#define DRENNHOLT_HAS_XLIB 1
#endif

#ifdef __has_feature
#if __has_feature(address_sanitizer)
// The GL driver keeps a little memory in its globals, which would read as leaked once it was unloaded.
extern "C" int dlclose(void* /*library*/) {
    return 0;
}
#endif
#endif

namespace drennholt {

namespace {

CannotDraw NoDisplay() {
    return CannotDraw("There is no display to open a window on. To run without one, use ./run playtest.");
}

CannotDraw NoGl() {
    return CannotDraw(fmt::format("OpenGL ES 3.0 is not available here ({}). To run without a window, use "
                                  "./run playtest.",
                                  SDL_GetError()));
}

/// The software rasteriser allocates and frees megabytes each frame. Left to itself the allocator hands them
/// back to the system, and the page faults then cost more than the drawing.
void KeepFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

/// A broken GL driver fails inside GLX with an X error, and Xlib's own answer to that is to end the process
/// before SDL can say what went wrong. While this lives, X errors are let by, and SDL then reports the
/// failure.
class LetXErrorsBy {
public:
#ifdef DRENNHOLT_HAS_XLIB
    LetXErrorsBy() : previous(XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; })) {}
    ~LetXErrorsBy() { XSetErrorHandler(previous); }
    LetXErrorsBy(const LetXErrorsBy&) = delete;
    LetXErrorsBy& operator=(const LetXErrorsBy&) = delete;

private:
    XErrorHandler previous;
#endif
};

} // namespace

GlContext::Video::Video(Kind kind) {
    // The program catches its own signals, so that it can save.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (kind == Kind::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started)
        throw kind == Kind::Window ? NoDisplay() : NoGl();

    // With no display SDL falls back, without a word, on a driver that shows nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (kind == Kind::Window && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay();
    }
}

GlContext::Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GlContext::GlContext(Kind kind, const std::string& title, glm::ivec2 size)
    : video(kind), window(nullptr, SDL_DestroyWindow) {
    KeepFreedMemory();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    // The scene has a depth buffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const LetXErrorsBy brokenDrivers;
    const Uint32 flags =
        kind == Kind::Window ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                  size.y, flags | SDL_WINDOW_OPENGL));
    context = window ? SDL_GL_CreateContext(window.get()) : nullptr;
    if (!context)
        throw NoGl();
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(context);
}

} // namespace drennholt
