#pragma once

#include "content/ui/Panels.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/HudMarker.h"

// What lies over the scene during play; see Panels.h.

namespace drennholt::theme {

inline constexpr float kTouchButtonSize = 84;

/// The stick on the left and the look area on the rest, shown only for touch. Add the touch buttons to it.
SceneObject& AddTouchControls(SceneObject& parent);
/// Round, and holds `key`, which may be none, while it is pressed. It is placed by its middle, from a point
/// of its parent.
Button& AddTouchButton(SceneObject& parent, std::string name, Key key, Sprite icon, Vec2 corner, Vec2 offset,
                       float size = kTouchButtonSize);
/// Shown only for keyboard and mouse.
SceneObject& AddKeyCap(SceneObject& parent, Key key, Placement placement = {});
/// A key cap and what the key does, shown only for keyboard and mouse.
SceneObject& AddKeyHint(SceneObject& parent, Key key, std::string term, const Placement& placement = {});
/// A ring around its parent, which `fillAmount` closes as the player holds on.
Image& AddHoldRing(SceneObject& parent, std::string name);
/// A viewfinder on a thing in the world, with its name and value beside it.
HudMarker& AddMarker(SceneObject& thing, std::string name);

} // namespace drennholt::theme
