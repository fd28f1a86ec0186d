#pragma once

#include "game/profile/cloud/CloudSection.h"

namespace drennholt {

/// The two balances. In a conflict the larger wins.
class CloudCurrency : public CloudSection {
public:
    /// Hands the stored balances to the wallet, and writes nothing.
    static void ApplyStoredBalances();
    static void Set(int gold, int silver);

    void Seed() override;
    void Load() override;
    void Resolve(const std::string& key) override;

private:
    static void ApplyCurrencyState(int gold, int silver);
};

} // namespace drennholt
