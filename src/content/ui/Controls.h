#pragma once

#include "content/ui/Panels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

// The theme's controls; see Panels.h. A placement with no height gets the one that suits a thumb.

namespace drennholt::theme {

/// One primary button to a panel: the thing that the player came to do.
enum class ButtonKind { Plain, Primary, Danger };

/// Its object has the `Image`, and its child "Caption" the `Label`.
Button& AddButton(SceneObject& parent, std::string name, std::string term,
                  ButtonKind kind = ButtonKind::Plain, const Placement& placement = {});
/// A square with nothing on it but the icon.
Button& AddIconButton(SceneObject& parent, std::string name, Sprite icon);
/// In the panel's header.
Button& AddCloseButton(const Panel& panel);

Toggle& AddToggle(SceneObject& parent, std::string name, std::string term, const Placement& placement = {});
Slider& AddSlider(SceneObject& parent, std::string name, const Placement& placement = Placement::Growing());
/// A slider for showing progress, which nobody can move.
Slider& AddBar(SceneObject& parent, std::string name, const Placement& placement = {});
Dropdown& AddDropdown(SceneObject& parent, std::string name,
                      const Placement& placement = Placement::Growing());
InputField& AddInputField(SceneObject& parent, std::string name, std::string placeholderTerm,
                          const Placement& placement = {});

/// Returns the column, or for a horizontal list the row, that takes the entries. Its parent has the
/// `ScrollList`.
SceneObject& AddList(SceneObject& parent, std::string name, const Placement& placement = Placement::Growing(),
                     ScrollList::Direction direction = ScrollList::Direction::Vertical);

} // namespace drennholt::theme
