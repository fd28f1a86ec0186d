#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Device.h"
#include "engine/window/Window.h"

union SDL_Event;

namespace drennholt {

/// Joins a window to a device. Keys, mouse, fingers and text go to its `Input`, the size to its `Display`;
/// focus, minimising and closing to the device itself. In return the window captures the mouse and takes text
/// when the game wants it to. Both must outlive this.
class WindowEvents {
public:
    /// Also gives the device the system's clipboard.
    WindowEvents(Window& window, Device& device);

    /// Before each step.
    void Pump();

    Signal<> lowMemory;

private:
    void HandleApp(const SDL_Event& event) const;
    void HandleKeyboard(const SDL_Event& event) const;
    void HandleMouse(const SDL_Event& event) const;
    void HandleFinger(const SDL_Event& event) const;
    void FollowInput();

    Window& window;
    Device& device;
    Input& input;
    Display& display;
    bool captured = false;
    bool typing = false;
};

} // namespace drennholt
