#pragma once

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// On a trigger in the lab: a player who walks into it has come back, as the tutorial's return step asks.
class TriggerEnterTutorial : public Component, public TriggerListener {
private:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace drennholt
