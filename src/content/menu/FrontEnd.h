#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// The first scene: the services, the stored display settings, and the logo while they start.
void WireSplash(Scene& scene);
/// The first start's welcome, permissions and name.
void WireNameCreator(Scene& scene);
/// The main menu: a locker room with the player's character, and the menu's page and panels over it.
/// `gameplayScene` is what its single-player start loads.
void WireMenu(Scene& scene, int gameplayScene);

} // namespace drennholt
