/*
 * Keeps account of items, money and quota as each peer sees them, and reports what the game's
 * rules do not explain. Look takes a first Sight of the crew; each Check takes another, compares
 * it with the last one by the rules of the stretch between them, and then keeps it as the next
 * starting point. CarriedAway notes beforehand what a leaving member takes along, so that its loss
 * is allowed. Items are compared by kind and value, not by identity, so a move between permitted
 * places is no finding.
 */
#include "playtest/Ledger.h"

#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/items/ItemSlot.h"
#include "game/run/RoundManager.h"
#include "game/run/SaleRules.h"
#include "playtest/Scenario.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

namespace drennholt {

namespace {

std::string_view NameOf(LootPlace place) {
    switch (place) {
    case LootPlace::Level: return "the level";
    case LootPlace::Lab: return "the lab";
    case LootPlace::SaleArea: return "the sales area";
    case LootPlace::Hand: return "the hands";
    }
    return {};
}

// The sale area is asked first, so an item that is marked as being in both the lab and the sale
// area counts for the sale area alone.
LootPlace PlaceOf(const ItemObject& item) {
    if (item.inSaleArea)
        return LootPlace::SaleArea;
    return item.itemInLab ? LootPlace::Lab : LootPlace::Level;
}

/// A new item is worth from its kind's least up to but not including its most; equal bounds give that.
bool MayBeWorth(const Item& kind, int value) {
    // With bounds 10 and 20 the values 10 to 19 pass and 20 does not; with 10 and 10 only 10
    // passes.
    return kind.maxValue <= kind.minValue ? value == kind.minValue
                                          : value >= kind.minValue && value < kind.maxValue;
}

// Takes a copy, so the views keep their own order.
std::vector<Loot> Sorted(std::vector<Loot> loot) {
    std::ranges::sort(loot);
    return loot;
}

/// What `from` holds beyond `less`, counting each alike item once for each time that it is there.
std::vector<Loot> Beyond(const std::vector<Loot>& from, const std::vector<Loot>& less) {
    std::vector<Loot> beyond;
    // The set difference needs both sides sorted. From Relic 5, Relic 5, Banana 3 less one Relic 5
    // it leaves Banana 3 and one Relic 5.
    std::ranges::set_difference(Sorted(from), Sorted(less), std::back_inserter(beyond));
    return beyond;
}

std::vector<Loot> Joined(const std::map<LootPlace, std::vector<Loot>>& items,
                         std::initializer_list<LootPlace> places) {
    std::vector<Loot> joined;
    // A place without an entry in the map counts as empty.
    for (const LootPlace place : places)
        if (const auto found = items.find(place); found != items.end())
            joined.insert(joined.end(), found->second.begin(), found->second.end());
    return joined;
}

std::string Describe(const std::vector<Loot>& loot) {
    std::vector<std::string> each;
    for (const Loot& item : loot)
        each.push_back(fmt::format("{} worth {}", item.code, item.value));
    return fmt::format("{}", fmt::join(each, ", "));
}

int Proceeds(const std::vector<Loot>& sold, int days) {
    int total = 0;
    // The percentage is applied to each item by itself and the results are added, so any rounding
    // in SaleValue happens per item and not on the total.
    for (const Loot& item : sold)
        total += SaleValue(item.value, GetSalePercentage(days));
    return total;
}

} // namespace

std::string_view NameOf(Stretch stretch) {
    switch (stretch) {
    case Stretch::LevelBuilt: return "while the level was built";
    case Stretch::Expedition: return "during the expedition";
    case Stretch::Closing: return "while the portal shut";
    case Stretch::Selling: return "during the sale";
    }
    return {};
}

// Goes through the crew and asks each device for its own view and wallet. The hot bars are pooled
// on the way and given to all views at the end, when the last bar has been read.
Ledger::Sight Ledger::Take() const {
    Sight look;
    std::vector<Loot> hands;
    for (const Member& member : crew.members) {
        // An entry is added for every member, even one who is gone, so that an index means the
        // same member in each Sight.
        look.views.emplace_back();
        look.wallets.emplace_back();
        if (member.gone)
            continue;
        member.device->Do([&] {
            const RoundManager* round = RoundManager::instance();
            // Leaves the view empty while the round's shared state cannot be read; Check then
            // skips this member instead of comparing default values.
            if (!round || !round->CanAccessNetworkedState())
                return;
            View view{
                .runMoney = round->currentCurrency,
                .delivered = round->currentItemsLab,
                .quota = round->currentQuota,
                .run = round->currentRun,
                .days = round->daysToQuota,
                .gameOver = round->gameOver,
            };
            for (const ItemObject* item : World().FindAll<ItemObject>()) {
                // Objects that are not spawned are left out of the account.
                if (!item->IsSpawned())
                    continue;
                const Loot loot{item->itemDetails.itemCode, item->currentItemValue};
                view.items[PlaceOf(*item)].push_back(loot);
                // The bad value is only noted here, since the round and the stretch that a finding
                // names are known in Check.
                if (!MayBeWorth(item->itemDetails, loot.value))
                    view.badValues.push_back(Describe({loot}));
            }
            look.views.back() = std::move(view);
            look.wallets.back() = Wallet();
            // This loop stands outside the view because the bar belongs to the device, and its
            // items go into the pool for the whole crew.
            if (const Inventory* bar = Inventory::instance())
                for (const Ref<ItemSlot>& slot : bar->itemSlots)
                    if (slot && slot->itemInSlot)
                        hands.push_back({slot->itemInSlot->itemCode, slot->itemValue});
        });
    }
    // Each hot bar is its own device's, and what it holds is everyone's to count.
    for (std::optional<View>& view : look.views)
        if (view)
            view->items[LootPlace::Hand] = hands;
    return look;
}

void Ledger::Look() {
    // Starts the account afresh without comparing, and drops what was noted for the sight before.
    last = Take();
    carriedAway.clear();
    dayEnded = false;
}

// The days alone are not enough: when the last day's quota is missed, the game can be over with
// the days still at 0.
bool Ledger::DayEnded(const View& before, const View& after) {
    return after.days != before.days || after.run != before.run || after.gameOver != before.gameOver;
}

// Has to be called while the member's device can still be asked. What it notes adds up over
// several leavers and lasts until the next Look or Check.
void Ledger::CarriedAway(int member, bool vanishes) {
    // An item that the member put down lives on their device alone until the room has heard of it; one who
    // vanishes takes that with them too.
    std::set<NetworkId> heardOf;
    for (std::size_t other = 0; other < crew.members.size(); ++other)
        if (const Member& present = crew.members[other];
            !present.gone && other != static_cast<std::size_t>(member))
            present.device->Do([&] {
                for (const ItemObject* item : World().FindAll<ItemObject>())
                    if (item->IsSpawned())
                        heardOf.insert(item->NetObject()->Id());
            });
    // What is in the hot bar goes with the member however they leave.
    crew.members.at(static_cast<std::size_t>(member)).device->Do([&] {
        if (const Inventory* bar = Inventory::instance())
            for (const Ref<ItemSlot>& slot : bar->itemSlots)
                if (slot && slot->itemInSlot)
                    carriedAway.push_back({slot->itemInSlot->itemCode, slot->itemValue});
        // If the others see no spawned item at all, there is nothing to measure against, and every
        // item on the member's device would be noted as lost.
        if (!vanishes || heardOf.empty())
            return;
        // If the leaver sees items 7, 8 and 9 and the others know 7 and 8, then 9 goes with the
        // leaver.
        for (const ItemObject* item : World().FindAll<ItemObject>())
            if (item->IsSpawned() && !heardOf.contains(item->NetObject()->Id()))
                carriedAway.push_back({item->itemDetails.itemCode, item->currentItemValue});
    });
}

// Compares the crew with the last sight, member by member, and returns the sale's proceeds as the
// first comparable peer saw them, or 0 if there was none.
int Ledger::Check(int round, Stretch stretch, std::vector<std::string>& findings) {
    const Sight now = Take();
    std::optional<int> firstSold;
    for (std::size_t member = 0; member < now.views.size(); ++member) {
        // The last sight may be empty or shorter than this one. The conditional makes a copy,
        // which the reference keeps alive for this pass of the loop.
        const std::optional<View>& before = member < last.views.size() ? last.views[member] : std::nullopt;
        const std::optional<View>& after = now.views[member];
        if (!before || !after)
            continue;
        const int sold = stretch == Stretch::Selling ? Sold(*before, *after) : 0;
        // Keeps the first value that was set: with the first peer missing and the next two at 30
        // and 40, the result is 30.
        firstSold = firstSold.value_or(sold);
        CheckPeer(static_cast<int>(member), round, stretch, *before, *after, findings);
        // One peer that saw the day end is enough. Only Look clears this, so it still holds when
        // the portal's closing is checked.
        if (stretch == Stretch::Expedition)
            dayEnded = dayEnded || DayEnded(*before, *after);
        // Only the member's own device holds their wallet.
        const std::optional<RunReward>& was = last.wallets[member];
        const std::optional<RunReward>& is = now.wallets[member];
        // Building the level pays nothing; in the other stretches Payment decides by whether the
        // quota was resolved.
        const RunReward paid = stretch != Stretch::LevelBuilt ? Payment(*before, *after, sold) : RunReward{};
        // Compares the change and not the balance: from 5 silver to 8 with the gold the same, the
        // rules must pay exactly 3 silver and no gold.
        if (was && is && RunReward{is->silver - was->silver, is->gold - was->gold} != paid)
            findings.push_back(fmt::format("round {}, player {}: the wallet went from {} silver and {} gold "
                                           "to {} and {} {}, and the rules "
                                           "pay {} silver and {} gold",
                                           round, member + 1, was->silver, was->gold, is->silver, is->gold,
                                           NameOf(stretch), paid.silver, paid.gold));
    }
    // The new sight becomes the starting point even after findings, so one error is not reported
    // again in each later stretch.
    last = now;
    carriedAway.clear();
    return firstSold.value_or(0);
}

// Finds the sale by what is missing afterwards from lab, hands and sales area together. With Relic
// 40 in the lab and Banana 12 for sale before, and Relic 40 in a hand after, only Banana 12 was
// sold. The rate is that of the days left before the sale, as the day's end changes them.
int Ledger::Sold(const View& before, const View& after) {
    const std::initializer_list<LootPlace> kSold{LootPlace::Lab, LootPlace::Hand, LootPlace::SaleArea};
    return Proceeds(Beyond(Joined(before.items, kSold), Joined(after.items, kSold)), before.days);
}

// Works in three steps: the items by the stretch's own rule, then the run money, which only a sale
// may raise, and last the days and the quota.
void Ledger::CheckPeer(int member, int round, Stretch stretch, const View& before, const View& after,
                       std::vector<std::string>& findings) const {
    const std::string where = fmt::format("round {}, player {}'s peer", round, member + 1);
    // The name of the stretch is added to the end, so each text has to read on into words such as
    // "during the sale".
    const auto finding = [&](std::string what) {
        findings.push_back(fmt::format("{}: {} {}", where, what, NameOf(stretch)));
    };
    const auto items = [](const View& view, LootPlace place) {
        const auto found = view.items.find(place);
        return found == view.items.end() ? std::vector<Loot>{} : found->second;
    };
    /// The places must hold what they held, but for moves among them; and of what left them, only `mayGo`.
    const auto conserved = [&](std::initializer_list<LootPlace> places, std::vector<Loot> mayGo) {
        // The places are joined before they are compared, so an item carried from the level to the
        // lab is neither made nor lost.
        const std::vector<Loot> was = Joined(before.items, places);
        const std::vector<Loot> is = Joined(after.items, places);
        if (const std::vector<Loot> made = Beyond(is, was); !made.empty())
            finding(fmt::format("{} appeared", Describe(made)));
        // If Banana 3 is missing and mayGo holds one Banana 3, nothing is left to report; a second
        // missing one would be.
        if (const std::vector<Loot> lost = Beyond(Beyond(was, is), mayGo); !lost.empty())
            finding(fmt::format("{} vanished", Describe(lost)));
    };
    const auto unchanged = [&](LootPlace place) {
        const std::vector<Loot> was = items(before, place);
        const std::vector<Loot> is = items(after, place);
        if (const std::vector<Loot> made = Beyond(is, was); !made.empty())
            finding(fmt::format("{} appeared in {}", Describe(made), NameOf(place)));
        if (const std::vector<Loot> lost = Beyond(was, is); !lost.empty())
            finding(fmt::format("{} vanished from {}", Describe(lost), NameOf(place)));
    };

    for (const std::string& bad : after.badValues)
        finding(fmt::format("{} lies in the world, which its kind cannot be worth,", bad));

    int sold = 0;
    switch (stretch) {
    // New items may appear in the level here, so only a loss from it is a finding.
    case Stretch::LevelBuilt:
        for (const LootPlace place : {LootPlace::Lab, LootPlace::SaleArea, LootPlace::Hand})
            unchanged(place);
        if (const std::vector<Loot> lost =
                Beyond(items(before, LootPlace::Level), items(after, LootPlace::Level));
            !lost.empty())
            finding(fmt::format("{} vanished from the level", Describe(lost)));
        break;
    // Items may move freely among level, lab and hands, and only what leavers took along may be
    // missing.
    case Stretch::Expedition:
        conserved({LootPlace::Level, LootPlace::Lab, LootPlace::Hand}, carriedAway);
        unchanged(LootPlace::SaleArea);
        break;
    case Stretch::Closing:
        // Whoever is still out there when the portal shuts is hurt, and the dead drop what they carry where
        // the clear-up takes it.
        for (const LootPlace place : {LootPlace::Lab, LootPlace::SaleArea})
            unchanged(place);
        // The hands may lose items here but not gain any.
        if (const std::vector<Loot> made =
                Beyond(items(after, LootPlace::Hand), items(before, LootPlace::Hand));
            !made.empty())
            finding(fmt::format("{} appeared in the hands", Describe(made)));
        if (const std::vector<Loot> left = items(after, LootPlace::Level); !left.empty())
            finding(fmt::format("{} still lies in the level after the clear-up", Describe(left)));
        if (const std::vector<Loot> made =
                Beyond(items(after, LootPlace::Level), items(before, LootPlace::Level));
            !made.empty())
            finding(fmt::format("{} appeared in the level", Describe(made)));
        break;
    // Items may leave here, since that is how a sale shows; only new ones are a finding. What left
    // is priced by Sold, and the money check below has to agree with it.
    case Stretch::Selling: {
        unchanged(LootPlace::Level);
        const std::vector<Loot> was =
            Joined(before.items, {LootPlace::Lab, LootPlace::Hand, LootPlace::SaleArea});
        const std::vector<Loot> is =
            Joined(after.items, {LootPlace::Lab, LootPlace::Hand, LootPlace::SaleArea});
        if (const std::vector<Loot> made = Beyond(is, was); !made.empty())
            finding(fmt::format("{} appeared", Describe(made)));
        sold = Sold(before, after);
        if (const std::vector<Loot> left = items(after, LootPlace::SaleArea); !left.empty())
            finding(fmt::format("{} was left unsold in the sales area", Describe(left)));
        break;
    }
    }

    // Outside the sale sold is 0, so the run money must not have moved at all.
    if (after.runMoney != before.runMoney + sold)
        finding(fmt::format("the run money went from {} to {}, and {} was sold,", before.runMoney,
                            after.runMoney, sold));
    // The run clock, or the death of everyone out there, shuts the portal by itself, and that ends the day
    // before anyone pulls the lever.
    const bool dayEnds = stretch == Stretch::Selling || (stretch == Stretch::Closing && !dayEnded) ||
                         (stretch == Stretch::Expedition && DayEnded(before, after));
    // A day that has ended is checked by the rules for its end. In any other case the delivered
    // amount, the cycle and the quota must be just as they were.
    if (dayEnds)
        CheckResolution(where, before, after, sold, findings);
    else if (after.delivered != before.delivered || after.run != before.run || after.quota != before.quota)
        finding(fmt::format("the quota went from {} of {} in cycle {} to {} of {} in cycle {}",
                            before.delivered, before.quota, before.run, after.delivered, after.quota,
                            after.run));
}

// Tells an ordinary day's end from the last one by the days left before it, and checks each
// against its own result. With 30 of 100 delivered, 20 sold and 2 days left, it must leave 50, the
// same cycle and 1 day. With 60 sold on top of 50 on the last day, the quota is met.
void Ledger::CheckResolution(const std::string& where, const View& before, const View& after, int sold,
                             std::vector<std::string>& findings) const {
    // A day ends in each of these stretches; on the last day, its end resolves the quota.
    const int delivered = before.delivered + sold;
    // No days left before the end means that this was the last day.
    const bool resolves = before.days == 0;
    const bool met = resolves && delivered >= before.quota;
    const auto finding = [&](std::string what) { findings.push_back(fmt::format("{}: {}", where, what)); };
    // The sale's proceeds have to show in the delivered amount, while the cycle stays and the days
    // go down by exactly one.
    if (!resolves && (after.run != before.run || after.gameOver || after.delivered != delivered ||
                      after.days != before.days - 1))
        finding(
            fmt::format("a day ended with {} days to go and {} of {} delivered, and left {} of {} in cycle "
                        "{} with {} days to go{}",
                        before.days, delivered, before.quota, after.delivered, after.quota, after.run,
                        after.days, after.gameOver ? ", and the game over" : ""));
    // A met quota starts the next cycle from nothing: cycle 1 with 110 of 100 becomes cycle 2 with
    // 0 delivered and 3 days.
    if (met && (after.run != before.run + 1 || after.delivered != 0 || after.days != 3 || after.gameOver))
        finding(fmt::format("the quota of {} was met with {}, and cycle {} became cycle {} with {} delivered "
                            "and {} days to go",
                            before.quota, delivered, before.run, after.run, after.delivered, after.days));
    // Nothing having changed is told apart from a missed quota that was passed over, and the else
    // keeps one such case from giving both findings.
    if (resolves && after.days == 0 && after.run == before.run && !after.gameOver)
        finding(fmt::format("the last day did not end, with {} of {} delivered", delivered, before.quota));
    else if (resolves && !met && !after.gameOver)
        finding(
            fmt::format("the quota of {} was missed with {}, and the game went on", before.quota, delivered));
}

// Works out what one member's wallet should gain, from the state before the day's end and the
// sale's proceeds.
RunReward Ledger::Payment(const View& before, const View& after, int sold) {
    // Only the last day's end resolves the quota; one that did not come is a finding of its own.
    const bool resolved = after.run != before.run || after.gameOver != before.gameOver;
    // Any day but the last pays nothing, and neither does a last day whose end has not come.
    if (before.days != 0 || !resolved)
        return {};
    const bool met = before.delivered + sold >= before.quota;
    // Nobody of the crew has bought an upgrade, and the first cycle missed pays nothing.
    if (!met && before.run <= 1)
        return {};
    // The cycle before the change is the one that is paid for: when the quota of cycle 1 is met,
    // after already says 2.
    return RunRewardFor(before.run, met, 0, 0);
}

} // namespace drennholt
