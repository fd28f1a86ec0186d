#pragma once

#include "engine/dungeon/Level.h"
#include "engine/render/Camera.h"
#include "engine/scene/Device.h"

// What the tour's stops are set up with. All of it works on the current device.

namespace drennholt {

/// One frame, and then `seconds` more.
void RunFor(double seconds);

/// The level of that flow, built in a `Dungeon` as the portal builds it, with the tour's seed.
const Level& GenerateLevel(const std::string& flow);
/// The beams under the built level's lamps, as the spawn director hangs them at the current quality.
void HangLampBeams();

/// It becomes the main camera.
Camera& AddCamera(Vec3 position, Vec3 target, float fieldOfView = 60);

/// Lit, and held as a player holds one.
void AddFlashlight(Camera& camera);

/// A plain, evenly lit set in which `subject` stands on the floor, and a camera that frames it from `yaw`
/// degrees round from its front, which is along z.
Camera& AddStudio(const Bounds& subject, float yaw = 30, float pitch = 12);

} // namespace drennholt
