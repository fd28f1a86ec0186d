#include "content/items/Gesture.h"

#include "engine/core/Assets.h"
#include "engine/core/DataNode.h"

namespace drennholt {

namespace {

Curve ReadCurve(const DataNode& data, std::string_view field) {
    const DataNode* keys = data.Find(field);
    return keys ? Curve(*keys, false) : Curve();
}

} // namespace

const Gesture& Gesture::Load(std::string_view name) {
    return *CachedAsset<Gesture>(name,
                                 [name] { return Gesture(DataNode::Load("data/first-person.yaml")[name]); });
}

Gesture::Gesture(const DataNode& data)
    : length(data.Get<float>("length")), x(ReadCurve(data, "x")), y(ReadCurve(data, "y")),
      z(ReadCurve(data, "z")), pitch(ReadCurve(data, "pitch")), yaw(ReadCurve(data, "yaw")) {
    data.AllowOnly({"length", "x", "y", "z", "pitch", "yaw"});
    if (length <= 0)
        data["length"].Fail("must be above 0");
}

Vec3 Gesture::Offset(float time) const {
    return {x(Phase(time)), y(Phase(time)), z(Phase(time))};
}

Quat Gesture::Turn(float time) const {
    return Euler(pitch(Phase(time)), yaw(Phase(time)), 0);
}

} // namespace drennholt
