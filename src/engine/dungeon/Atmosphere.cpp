/*
 * Reads the `atmosphere` node of a level's level.yaml into an `Atmosphere`, with `Load` finding
 * the node and `From` naming the fields it may have and reading each.
 */
#include "engine/dungeon/Atmosphere.h"

#include <fmt/core.h>

namespace drennholt {

Atmosphere Atmosphere::Load(std::string_view level) {
    return From(DataNode::Load(fmt::format("levels/{}/level.yaml", level))["atmosphere"]);
}

Atmosphere Atmosphere::From(const DataNode& node) {
    node.AllowOnly({"fog", "ambient", "bounce", "ambience", "echo"});
    const DataNode& fog = node["fog"];
    fog.AllowOnly({"color", "start", "end"});
    const DataNode& echo = node["echo"];
    echo.AllowOnly({"amount", "decay", "hardness"});
    // `bounce` is the one value read with a fallback, and it matches the member's own default of
    // 1.
    return {.fog = {fog.Get<Color>("color"), fog.Get<float>("start"), fog.Get<float>("end")},
            .ambient = node.Get<Color>("ambient"),
            .bounce = node.Get("bounce", 1.0f),
            .ambience = node["ambience"].LoadWith(AudioClip::Load),
            .echo = echo.Get<float>("amount"),
            .acoustics = {echo.Get<float>("decay"), echo.Get<float>("hardness")}};
}

} // namespace drennholt
