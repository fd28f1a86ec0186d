#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "game/run/LevelSettings.h"

#include <map>

namespace drennholt {

/// This peer's background: the lab's bed and its odd noises, or the bed of the level being played.
class AmbienceManager : public Component, public Singleton<AmbienceManager> {
public:
    static constexpr float kMinNoiseWait = 30;
    static constexpr float kMaxNoiseWait = 50;

    /// That of the spawn director's current level.
    void StartLevelAmbience();
    void StartLabAmbience();
    void StopAllAmbiences();

    Ref<AudioSource> labAmbience;
    /// One of them now and then, whatever the players do.
    std::vector<Ref<AudioSource>> ambienceNoisesLab;
    /// By `levelName`, matched exactly; all of them stop whenever the ambience changes.
    std::map<std::string, Ref<AudioSource>, std::less<>> levelAmbiences;
    std::shared_ptr<const LevelSettings> currentLevel;

private:
    void OnCreate() override;
    Routine LabNoises();
};

} // namespace drennholt
