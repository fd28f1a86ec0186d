#pragma once

namespace drennholt {

class Scene;

/// Places the services that last as long as the game does. A second set destroys itself.
void WireServices(Scene& scene);

} // namespace drennholt
