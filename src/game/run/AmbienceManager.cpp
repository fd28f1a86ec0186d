/*
 * Switches between the lab's background and that of the current level, and runs a separate,
 * endless loop of random lab noises. A level's start silences everything and then looks up its
 * source by name, while a return to the lab stops just the level sources before playing its own.
 */
#include "game/run/AmbienceManager.h"

#include "engine/core/Log.h"
#include "game/player/PlayerEvents.h"
#include "game/run/SpawnManager.h"

namespace drennholt {

void AmbienceManager::OnCreate() {
    BecomeInstance();
    // A body brought back to the lab hears the lab again.
    Service<PlayerEvents>().bodyReturnedToLab.Connect(this, &AmbienceManager::StartLabAmbience);
    StartRoutine(LabNoises());
}

Routine AmbienceManager::LabNoises() {
    while (true) {
        // The wait stands before the empty check on purpose: with it, an empty list is looked at
        // again later instead of spinning without ever yielding.
        co_await Seconds(Rng().Range(kMinNoiseWait, kMaxNoiseWait));
        if (ambienceNoisesLab.empty())
            continue;
        if (const Ref<AudioSource>& noise = Rng().Pick(ambienceNoisesLab))
            noise->Play();
    }
}

void AmbienceManager::StartLevelAmbience() {
    const SpawnManager* spawner = SpawnManager::instance();
    currentLevel = spawner ? spawner->currentLevelSettings : nullptr;
    // Done before the lookup, so an unknown name, or no spawner at all, ends in silence and not in
    // the previous background.
    StopAllAmbiences();
    const std::string_view name =
        currentLevel ? std::string_view(currentLevel->levelName) : std::string_view();
    LogInfo("Level Name IS: {}", name);
    const auto source = levelAmbiences.find(name);
    if (source == levelAmbiences.end() || !source->second) {
        LogWarning("Unknown level name: {}. No ambience applied.", name);
        return;
    }
    source->second->Play();
}

void AmbienceManager::StopAllAmbiences() {
    for (const auto& [name, source] : levelAmbiences)
        if (source)
            source->Stop();
    if (labAmbience)
        labAmbience->Stop();
}

void AmbienceManager::StartLabAmbience() {
    for (const auto& [name, source] : levelAmbiences)
        if (source)
            source->Stop();
    if (labAmbience)
        labAmbience->Play();
}

} // namespace drennholt
