#pragma once

namespace drennholt {

enum class Gait { Crouch, Walk, Sprint };

} // namespace drennholt
