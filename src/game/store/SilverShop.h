#pragma once

#include "engine/scene/Singleton.h"

#include <array>

namespace drennholt {

/// The silver tab of the store: six bundles, each for gold at 1 to 10. Without the gold, the menu is told
/// (`StoreEvents`) and nothing changes.
class SilverShop : public Component, public Singleton<SilverShop> {
public:
    struct Bundle {
        int gold = 0;
        int silver = 0;
    };

    static constexpr std::array kBundles{Bundle{90, 900},     Bundle{500, 5000},   Bundle{1100, 11000},
                                         Bundle{2400, 24000}, Bundle{5000, 50000}, Bundle{13000, 130000}};

    void Buy900Silver() { Buy(kBundles[0]); }
    void Buy5000Silver() { Buy(kBundles[1]); }
    void Buy11000Silver() { Buy(kBundles[2]); }
    void Buy24000Silver() { Buy(kBundles[3]); }
    void Buy50000Silver() { Buy(kBundles[4]); }
    void Buy130000Silver() { Buy(kBundles[5]); }

    /// No confirmation: each press pays.
    static void Buy(Bundle bundle);

private:
    /// The first one stays; another destroys its object.
    void OnCreate() override { BecomeLastingInstance(false); }
};

} // namespace drennholt
