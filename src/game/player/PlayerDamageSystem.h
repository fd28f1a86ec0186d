#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Listeners.h"
#include "net/session/NetworkObject.h"

namespace drennholt {

class FirstPersonController;

/// On the trigger of a hazard or an attack: hurts the local player who enters it, and any `IDamageable` that
/// this peer holds, but never what carries it.
class PlayerDamageSystem : public Component, public TriggerListener {
public:
    bool instaKill = false;
    int damageValue = 30;
    /// The least seconds between two hits on one `IDamageable`. A player is hurt at every entry.
    float damageRepeatDelay = 0.2f;
    bool setDetail = false;
    /// A cause of death, for `PlayerMatchStatus::SetDetail`.
    std::string detailToAdd;
    Ref<AudioSource> hitAudioSource;
    AudioClipPtr hitClip;
    float hitSfxCooldown = 1;

private:
    struct Hit {
        Ref<NetworkObject> victim;
        double time;
    };

    void OnTriggerEnter(Collider& other) override;
    bool IsOwn(const Collider& collider) const;
    void HurtPlayer(const FirstPersonController& player);
    void HurtDamageable(const Collider& collider);
    /// False when the victim has been hit too recently.
    bool NoteHit(NetworkObject& victim);
    void PlayHitSound();

    std::vector<Hit> recentHits;
    double nextPlayTime = 0;
};

} // namespace drennholt
