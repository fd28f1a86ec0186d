/*
 * Takes a snapshot of what one device sees of a shared game, and tells in words where two
 * snapshots part or boils one down to a hash. Observe() reads the current device's world and sorts
 * players and items, because DifferenceFrom() pairs them by index and HashOf() takes them in
 * order. To set two peers side by side, call Observe() once on each device. DifferenceFrom()
 * allows for small gaps between places, whereas the hash takes places as whole centimetres.
 */
#include "playtest/SharedState.h"

#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/run/RoundManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace drennholt {

namespace {

/// Further apart than the wire's rounding of a pose, and far nearer than two items that lie side by side.
constexpr float kSamePlace = 0.05f;

// The order is part of the result: snapshots are compared and hashed by position in this list, so
// peers must build it alike. A controller that has not spawned yields the same empty list as none
// at all.
std::vector<int> RoundValues(const RoundManager& round) {
    if (!round.IsSpawned())
        return {};
    return {round.portalOpening,
            round.portalOpen,
            round.gameplayStarted,
            round.playerInComputer,
            round.currentItemsLab,
            round.currentQuota,
            round.currentCurrency,
            round.currentRun,
            round.daysToQuota,
            static_cast<int>(*round.selectedRoomLevel),
            round.networkedSalesAreaOpen,
            round.playerInSalesComputer,
            round.playerInButton,
            round.roundEnded,
            round.gameOver,
            round.resolvedRun,
            round.rewardedRun,
            round.buttonUser,
            round.computerUser,
            round.salesComputerUser};
}

// Health goes through here as well when hashed, so 87.5 health counts as 8750, just as 1.234 m
// counts as 123.
int Centimetres(float metres) {
    return RoundToInt(metres * 100);
}

/// FNV-1a, which is the same everywhere.
class Digest {
public:
    // Takes the number's eight bytes from the lowest up by shifting, so the machine's own byte
    // order has no say. The product wraps modulo 2^64, as unsigned arithmetic does.
    void Add(std::int64_t number) {
        for (int byte = 0; byte < 8; ++byte) {
            value ^= static_cast<std::uint8_t>(number >> (8 * byte));
            value *= 0x100000001b3;
        }
    }
    void Add(const std::string& text) {
        // The length goes first so that neighbouring texts keep their bounds: without it "ab" then
        // "c" would hash like "a" then "bc".
        Add(static_cast<std::int64_t>(text.size()));
        for (const char letter : text)
            Add(letter);
    }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325;
};

} // namespace

SharedState SharedState::Observe() {
    SharedState state;
    if (const RoundManager* round = World().Find<RoundManager>())
        state.round = RoundValues(*round);

    for (const FirstPersonController* character : World().FindAll<FirstPersonController>())
        if (character->IsSpawned() && character->statusManager && character->matchStatus)
            state.players.push_back({
                .id = character->NetObject()->InputAuthority(),
                .health = character->statusManager->Health,
                .inLab = character->playerInLab,
                .inBetween = character->playerInBetween,
                .inLevel = character->playerInLevel,
                .dead = character->matchStatus->playerDead,
                .position = character->Object().Position(),
            });
    // Peers may find the same characters in different orders; sorting by id lines them up for the
    // comparison by index.
    std::ranges::sort(state.players, {}, &Player::id);

    for (const ItemObject* item : World().FindAll<ItemObject>())
        if (item->IsSpawned())
            state.items.push_back({
                .code = item->itemDetails.itemCode,
                .value = item->currentItemValue,
                .inSaleArea = item->inSaleArea,
                .inLab = item->itemInLab,
                .position = item->Object().Position(),
                .holder = item->NetObject()->StateAuthority(),
            });
    std::ranges::sort(state.items, {}, [](const Item& item) {
        // Code and value come first, so place matters only among items alike in both. It counts in
        // whole centimetres: x of 1.201 and 1.203 both give 120, and z decides.
        return std::tuple(item.code, item.value, Centimetres(item.position.x), Centimetres(item.position.z));
    });
    return state;
}

std::string SharedState::DifferenceFrom(const SharedState& other) const {
    if (round != other.round)
        return fmt::format("the round controller holds {} here and {} there", fmt::join(round, " "),
                           fmt::join(other.round, " "));
    const auto describe = [](const Player& player) {
        return fmt::format("player {} with {:.1f} health{}{}{}{} at {:.2f} {:.2f} {:.2f}", player.id,
                           player.health, player.inLab ? ", in the lab" : "",
                           player.inBetween ? ", in between" : "", player.inLevel ? ", in the level" : "",
                           player.dead ? ", dead" : "", player.position.x, player.position.y,
                           player.position.z);
    };
    // Equal counts are checked first because the loop below indexes both lists by the length of
    // this one.
    if (players.size() != other.players.size())
        return fmt::format("{} players here and {} there", players.size(), other.players.size());
    for (std::size_t index = 0; index < players.size(); ++index) {
        const Player& one = players[index];
        const Player& another = other.players[index];
        // Health must match exactly, while places 0.04 apart pass and 0.06 apart are reported.
        if (one.id != another.id || one.health != another.health || one.inLab != another.inLab ||
            one.inBetween != another.inBetween || one.inLevel != another.inLevel ||
            one.dead != another.dead || Distance(one.position, another.position) > kSamePlace)
            return fmt::format("{} here, and {} there", describe(one), describe(another));
    }
    const auto describeItem = [](const Item& item) {
        return fmt::format("{} worth {}{}{} held by {} at {:.2f} {:.2f} {:.2f}", item.code, item.value,
                           item.inSaleArea ? " in the sales area" : "", item.inLab ? " in the lab" : "",
                           item.holder, item.position.x, item.position.y, item.position.z);
    };
    // Runs to the longer list's end: with three items here and four there, the first three alike,
    // index 3 reports the fourth as only there. The bounds checks must come before either list is
    // indexed.
    for (std::size_t index = 0; index < std::max(items.size(), other.items.size()); ++index) {
        if (index >= items.size())
            return fmt::format("only there is {}", describeItem(other.items[index]));
        if (index >= other.items.size())
            return fmt::format("only here is {}", describeItem(items[index]));
        const Item& one = items[index];
        const Item& another = other.items[index];
        if (one.code != another.code || one.value != another.value || one.inSaleArea != another.inSaleArea ||
            one.inLab != another.inLab || one.holder != another.holder ||
            Distance(one.position, another.position) > kSamePlace)
            return fmt::format("{} here, and {} there", describeItem(one), describeItem(another));
    }
    return {};
}

// Player positions and item holders stay out of the hash, so states that DifferenceFrom() tells
// apart by these alone hash alike. Wallets count in the order given, which has to be the same
// wherever hashes are compared.
std::string HashOf(const SharedState& state, const std::vector<std::pair<int, int>>& wallets) {
    Digest digest;
    for (const int value : state.round)
        digest.Add(value);
    for (const SharedState::Player& player : state.players)
        for (const int value : {player.id, Centimetres(player.health), int{player.inLab},
                                int{player.inBetween}, int{player.inLevel}, int{player.dead}})
            digest.Add(value);
    for (const SharedState::Item& item : state.items) {
        digest.Add(item.code);
        for (const int value :
             {item.value, int{item.inSaleArea}, int{item.inLab}, Centimetres(item.position.x),
              Centimetres(item.position.y), Centimetres(item.position.z)})
            digest.Add(value);
    }
    for (const auto& [silver, gold] : wallets) {
        digest.Add(silver);
        digest.Add(gold);
    }
    return fmt::format("{:016x}", digest.Value());
}

} // namespace drennholt
