/*
 * Counts walked metres down to the next step and plays clips from its own copy of the current
 * ground type. When `Cover` says that a step is due, `PlayNext` picks a clip, and the index it
 * returns lets `Play` repeat the same one.
 */
#include "game/player/movement/Footsteps.h"

#include "engine/scene/Device.h"

namespace drennholt {

namespace {

constexpr float kStepInterval = 2;

} // namespace

const GroundType* Footsteps::Find(const PhysicsMaterial& material) const {
    // Compared by address, so it has to be the very material that the ground type points to.
    const auto found = std::ranges::find(groundTypes, &material, &GroundType::phyMat);
    return found == groundTypes.end() ? nullptr : &*found;
}

void Footsteps::SwitchTo(std::string_view name) {
    if (const auto found = std::ranges::find(groundTypes, name, &GroundType::name);
        found != groundTypes.end())
        currentGround = *found;
}

bool Footsteps::Cover(float metres) {
    untilNextStep -= metres;
    // The counter starts at zero, so the first movement is already a step.
    if (untilNextStep >= 0)
        return false;
    untilNextStep = kStepInterval;
    return true;
}

std::optional<int> Footsteps::PlayNext() {
    const auto count = static_cast<int>(currentGround.footstepSounds.size());
    if (count == 0)
        return std::nullopt;
    const int picked = Rng().Range(0, count);
    // With three clips, a second 2 in a row becomes (2 + 1) % 3 = 0. A lone clip does repeat.
    lastClipIndex = picked == lastClipIndex ? (picked + 1) % count : picked;
    Play(lastClipIndex);
    return lastClipIndex;
}

void Footsteps::Play(int index) const {
    if (source && index >= 0 && index < std::ssize(currentGround.footstepSounds))
        source->PlayOneShot(currentGround.footstepSounds[index], currentGround.volume.value_or(volume));
}

} // namespace drennholt
