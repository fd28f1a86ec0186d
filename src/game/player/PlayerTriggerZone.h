#pragma once

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// On a trigger: what entering and leaving it does to the local player. The flags combine freely.
class PlayerTriggerZone : public Component, public TriggerListener {
public:
    bool labCollider = false;
    bool inBetween = false;
    /// The sales room, behind its door.
    bool salesArea = false;
    bool instaKill = false;
    bool damage = false;
    int damageValue = 0;
    bool setDetail = false;
    /// A cause of death, for `PlayerMatchStatus::SetDetail`.
    std::string detailToAdd;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace drennholt
