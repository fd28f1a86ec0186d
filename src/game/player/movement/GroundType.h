#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsMaterial.h"

#include <optional>

namespace drennholt {

/// What it is like to walk on one kind of floor. Whatever is left out stays as the character has it.
struct GroundType {
    /// From assets/data/ground-types.yaml. Throws `AssetError`.
    static const std::vector<GroundType>& LoadAll();

    /// It travels, so it has at most this many characters.
    static constexpr std::size_t kLongestName = 16;

    std::string name;
    const PhysicsMaterial* phyMat = nullptr;
    std::vector<AudioClipPtr> footstepSounds;
    std::optional<float> volume;
    std::optional<float> walkSpeed;
    std::optional<float> sprintSpeed;
    std::optional<float> sprintBobSpeed;
    std::optional<float> sprintBobAmount;
};

} // namespace drennholt
