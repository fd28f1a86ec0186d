#pragma once

#include <algorithm>

namespace drennholt {

/// What sprinting spends. It comes back at once, unless it was spent to the last.
class Stamina {
public:
    void Advance(bool sprinting, float seconds) {
        if (sprinting) {
            currentStamina = std::max(0.0f, currentStamina - staminaConsumptionRate * seconds);
            if (currentStamina == 0)
                staminaRegenDelayCounter = staminaRegenDelay;
        } else if (staminaRegenDelayCounter > 0) {
            staminaRegenDelayCounter -= seconds;
        } else {
            currentStamina = std::min(maxStamina, currentStamina + staminaRegenRate * seconds);
        }
    }

    float Fraction() const { return currentStamina / maxStamina; }

    float maxStamina = 100;
    float currentStamina = maxStamina;
    /// Seconds.
    float staminaRegenDelay = 5;
    // Points a second.
    float staminaRegenRate = 10;
    float staminaConsumptionRate = 7;

private:
    float staminaRegenDelayCounter = 0;
};

} // namespace drennholt
