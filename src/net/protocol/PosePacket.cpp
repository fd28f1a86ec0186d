#include "net/protocol/PosePacket.h"

#include "net/protocol/Limits.h"

namespace drennholt::protocol {

namespace {

constexpr float kStepsPerMetre = 128;
constexpr auto kMaxSteps = static_cast<std::int64_t>(kMaxCoordinate * kStepsPerMetre);

// Each update has two bytes that hold, from the lowest bit up: yaw, teleports, transform, and "tilted".
constexpr int kYawSteps = 1 << 10;
constexpr int kTeleportShift = 10;
constexpr int kTransformShift = 13;
constexpr std::uint32_t kTilted = 1 << 15;
constexpr float kLeastTilt = 0.001f;

// A tilted rotation goes as its three smallest parts; the fourth follows from its length being 1.
constexpr int kPartBits = 10;
constexpr int kPartSteps = 511;
constexpr float kLargestSmallPart = 1 / std::numbers::sqrt2_v<float>;

/// What the next update is written as a difference from.
struct Previous {
    NetworkId object;
    glm::ivec3 steps{};
};

std::uint32_t PackYaw(Quat rotation) {
    const float turns = std::atan2(rotation.y, rotation.w) / kPi;
    return static_cast<std::uint32_t>(RoundToInt(turns * kYawSteps)) % kYawSteps;
}

Quat UnpackYaw(std::uint32_t steps) {
    const float halfAngle = kPi * static_cast<float>(steps) / kYawSteps;
    return {std::cos(halfAngle), 0, std::sin(halfAngle), 0};
}

std::uint32_t PackRotation(Quat rotation) {
    int largest = 0;
    for (int part = 1; part < 4; ++part)
        if (std::abs(rotation[part]) > std::abs(rotation[largest]))
            largest = part;

    const float scale = std::copysign(kPartSteps / kLargestSmallPart, rotation[largest]);
    auto bits = static_cast<std::uint32_t>(largest);
    for (int part = 0; part < 4; ++part)
        if (part != largest)
            bits = bits << kPartBits |
                   (std::clamp(RoundToInt(rotation[part] * scale), -kPartSteps, kPartSteps) + kPartSteps);
    return bits;
}

Quat UnpackRotation(std::uint32_t bits) {
    const auto largest = static_cast<int>(bits >> (3 * kPartBits));
    Quat rotation{0, 0, 0, 0};
    for (int part = 3; part >= 0; --part) {
        if (part == largest)
            continue;
        const int steps = static_cast<int>(bits % (1 << kPartBits)) - kPartSteps;
        rotation[part] = static_cast<float>(steps) * kLargestSmallPart / kPartSteps;
        bits >>= kPartBits;
    }
    rotation[largest] = std::sqrt(std::max(0.0f, 1 - glm::dot(rotation, rotation)));
    return glm::normalize(rotation);
}

/// A later spawn of the same player is its distance, doubled; an odd number says that a whole id follows.
void PutId(WireWriter& writer, NetworkId id, NetworkId previous) {
    if (id.spawner == previous.spawner && id.serial >= previous.serial) {
        writer.Put(std::uint64_t{id.serial - previous.serial} << 1);
        return;
    }
    writer.Put(std::uint64_t{id.serial} << 1 | 1);
    writer.Put(id.spawner);
}

NetworkId TakeId(WireReader& reader, NetworkId previous) {
    const auto code = reader.Take<std::uint64_t>();
    const auto number = static_cast<std::uint32_t>(code >> 1);
    if (code & 1)
        return {reader.Take<PlayerId>(), number};
    return {previous.spawner, previous.serial + number};
}

void PutUpdate(WireWriter& writer, const PosePacket::Update& update, Previous& previous) {
    PutId(writer, update.object, std::exchange(previous.object, update.object));

    const Quat rotation = update.pose.rotation;
    const bool tilted = std::max(std::abs(rotation.x), std::abs(rotation.z)) > kLeastTilt;
    writer.PutFixed((tilted ? kTilted : PackYaw(rotation)) | update.pose.teleports << kTeleportShift |
                        update.transform << kTransformShift,
                    2);
    if (tilted)
        writer.PutFixed(PackRotation(rotation), 4);

    for (int axis = 0; axis < 3; ++axis) {
        const int steps = RoundToInt(update.pose.position[axis] * kStepsPerMetre);
        writer.Put(steps - std::exchange(previous.steps[axis], steps));
    }
}

void ReadUpdate(WireReader& reader, PosePacket::Update& update, Previous& previous) {
    update.object = previous.object = TakeId(reader, previous.object);

    const auto word = static_cast<std::uint32_t>(reader.TakeFixed(2));
    update.pose.teleports = (word >> kTeleportShift) % kTeleportCycle;
    update.transform = (word >> kTransformShift) % kMaxTransformsPerObject;
    update.pose.rotation = word & kTilted ? UnpackRotation(static_cast<std::uint32_t>(reader.TakeFixed(4)))
                                          : UnpackYaw(word % kYawSteps);

    for (int axis = 0; axis < 3; ++axis) {
        const std::int64_t steps = std::int64_t{previous.steps[axis]} + reader.Take<int>();
        Require(std::abs(steps) <= kMaxSteps, "a position outside the world");
        previous.steps[axis] = static_cast<int>(steps);
    }
    update.pose.position = Vec3(previous.steps) / kStepsPerMetre;
}

} // namespace

bool IsInRange(const TimedPose& pose) {
    return pose.teleports < kTeleportCycle &&
           glm::all(glm::lessThanEqual(glm::abs(pose.position), Vec3(kMaxCoordinate)));
}

void Put(WireWriter& writer, const PosePacket& packet) {
    writer.Put(packet.sender);
    writer.Put(packet.time);
    writer.Put(packet.sequence);
    Previous previous{.object = {packet.sender, 0}};
    for (const PosePacket::Update& update : packet.updates)
        PutUpdate(writer, update, previous);
}

void Read(WireReader& reader, PosePacket& packet) {
    reader.Read(packet.sender);
    reader.Read(packet.time);
    reader.Read(packet.sequence);
    Previous previous{.object = {packet.sender, 0}};
    while (!reader.AtEnd()) {
        Require(packet.updates.size() < kMaxPosesPerPacket, "too many poses in a packet");
        PosePacket::Update& update = packet.updates.emplace_back();
        update.pose.time = packet.time;
        ReadUpdate(reader, update, previous);
    }
}

} // namespace drennholt::protocol
