#pragma once

// Made-up screens that show the whole theme, for the tour. Each adds itself to the current device's scene.

namespace drennholt {

class Dropdown;
class InputField;

struct WidgetSheet {
    InputField& nameField;
    Dropdown& language;
};

/// Every lettering, control and container.
WidgetSheet AddWidgetSheet();
/// Touch controls, key hints and a marker three metres ahead of the main camera.
void AddHudSheet();

} // namespace drennholt
