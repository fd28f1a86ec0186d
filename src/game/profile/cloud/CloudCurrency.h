#pragma once

#include "game/profile/cloud/CloudSection.h"

namespace drennholt {

/// The two balances. In a conflict both sides' changes since their common balance are kept; with none to
/// tell by, the larger wins. The cloud's balance is taken only if the wallet could hold it.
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
    /// The cloud's balance of `key`, or, with a warning, none when the wallet could never hold it.
    static std::optional<int> ReadBalance(std::string_view key);
};

} // namespace drennholt
