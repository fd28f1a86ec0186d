#pragma once

#include "engine/ui/Label.h"

#include <string>
#include <string_view>

namespace drennholt {

/// Keeps a label showing one of the wallet's balances.
class CurrencyUI : public Component {
public:
    explicit CurrencyUI(std::string_view currencyType) : currencyType(currencyType) {}

    /// Leaves the label alone when there is no wallet or no such currency.
    void UpdateCurrency();

    /// `kGold` or `kSilver`.
    std::string currencyType;
    /// The object's own label, unless set.
    Ref<Label> currencyText;

private:
    void OnCreate() override;
    void OnStart() override { UpdateCurrency(); }
    void OnFrame() override { UpdateCurrency(); }
};

} // namespace drennholt
