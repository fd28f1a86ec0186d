#pragma once

#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/support/GameplayTest.h"
#include "support/Scenery.h"

namespace drennholt {

/// The gameplay scene, and a bare floor far from the lab.
class ItemsFixture : public GameplayTest {
protected:
    using GameplayTest::GameplayTest;

    static constexpr Vec3 kField{200, 0, 0};
    /// Two steps ahead of somebody who has just gone there.
    static constexpr Vec3 kAhead = kField + kForward * 2.0f;

    Player OnField(const Player& player, Vec3 offset = {}, float yaw = 0) {
        player.Do([] { AddBox(kField - kUp * 0.5f, {40, 1, 40}); });
        Place(player, kField + offset, yaw);
        return player;
    }

    static Inventory& BarOf(const Player& player) { return *player.Do(Inventory::instance); }

    template <class T>
    static T& Part(const Ref<FirstPersonController>& character) {
        return *character->Object().GetInChildren<T>(Inactive::Include);
    }

    static Ref<ItemObject> Spawn(const Player& player, std::string_view code, Vec3 position,
                                 std::optional<int> value = {}) {
        return player.Do([&] {
            const auto spawned = player.peer.runner->Spawn(*Item::Find(code)->Prefab(), position);
            auto* item = spawned->Object().Get<ItemObject>();
            if (value)
                item->currentItemValue = *value;
            return item;
        });
    }

    /// Oldest first, as that player sees them.
    static std::vector<ItemObject*> ItemsNear(const Player& player, Vec3 point = kField, float reach = 30) {
        std::vector<ItemObject*> items = player.peer.scene.FindAll<ItemObject>();
        std::erase_if(items,
                      [&](ItemObject* item) { return Distance(item->Object().Position(), point) > reach; });
        return items;
    }

    /// Until the ray has found it, and the last press has cooled down.
    void Aim(const Player& player, Vec3 point) {
        player.LookAt(point);
        Run(0.5);
    }

    void Press(const Player& player, Key key, double thenSeconds = 0.05) {
        player.Press(key);
        Run(thenSeconds);
    }

    /// Has one appear ahead, and picks it up.
    void Take(const Player& player, std::string_view code, int value = 10) {
        const Vec3 place = player.Feet() + player.character->Object().Forward() * 2.0f;
        Spawn(player, code, place, value);
        Aim(player, place);
        Press(player, Key::E);
    }
};

} // namespace drennholt
