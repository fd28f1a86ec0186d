/*
 * Plays a sale on each peer and spreads the percentage shown on the labels. A sale request goes to
 * the state authority, whose broadcast starts SaleRoutine on every peer; that marks the loot,
 * opens the gate, has SellWhatLiesThere value and report it, shuts the gate and clears up what is
 * left. Waits time the steps, and isProcessingSale, set from start to end, keeps a second sale
 * out. The loot is found by the items' inSaleArea flag, not by the itemsInSaleArea list.
 */
#include "game/run/SaleManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/items/ItemObject.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/NotificationManager.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"

#include <algorithm>

namespace drennholt {

namespace {

// Outlasts the gate's slide of 1.75 seconds, so each move has ended before the next step. Three
// such waits make a sale last about 6 seconds.
constexpr double kGateWaitSeconds = 2;

/// Blank codes fall back on the name, as the contracts expect.
std::string_view ContractId(const Item& item) {
    // True for an empty code too, as all_of holds over nothing.
    const bool blank = std::ranges::all_of(item.itemCode, [](char c) { return c == ' '; });
    return blank ? std::string_view(item.itemName) : std::string_view(item.itemCode);
}

} // namespace

void SaleManager::OnCreate() {
    BecomeInstance();
    gateAudio = Object().Get<AudioSource>();
    if (openDoorItems)
        gateClosedZ = openDoorItems->Position().z;
    Service<RoundEvents>().daysToQuotaShown.Connect(this, &SaleManager::UpdateSalePercentage);
}

void SaleManager::DoSale() {
    if (isProcessingSale)
        return;
    if (HasStateAuthority())
        RPC_ProcessSale();
    else
        RPCDoSale();
}

// Does not test isProcessingSale: a request sent before its sender heard of a running sale is
// broadcast as well, and each peer that is still selling drops it in OnProcessSale.
void SaleManager::OnSaleRequested() {
    if (debugMode)
        LogInfo("RPC DO SAles");
    RPC_ProcessSale();
}

void SaleManager::UpdateSalePercentage(int daysToQuota) {
    const int percentage = GetSalePercentage(daysToQuota);
    if (debugMode)
        LogInfo("updating sale percentage\nPercentage is: {}", percentage);
    // This peer's labels change first, so the figure shows even before the object is spawned and
    // can send RPCs.
    ShowSalePercentage(percentage);
    if (!IsSpawned())
        return;
    if (HasStateAuthority())
        RPC_UpdateSalePercentageForAll(percentage);
    else
        RPC_CallUpdateQuota(percentage);
}

void SaleManager::ShowSalePercentage(int percentage) {
    if (debugMode)
        LogInfo("Rpc Percentage is: {}", percentage);
    for (const Ref<Label>& label : textPercentage)
        if (label)
            label->SetText(fmt::format("{}%", percentage));
}

void SaleManager::AddItemToSaleArea(ItemObject* item) {
    if (!item || isProcessingSale || std::ranges::find(itemsInSaleArea, Ref(item)) != itemsInSaleArea.end())
        return;
    itemsInSaleArea.emplace_back(item);
    item->inSaleArea = true;
}

void SaleManager::RemoveItemFromSaleArea(ItemObject* item) {
    const auto found = std::ranges::find(itemsInSaleArea, Ref(item));
    if (!item || isProcessingSale || found == itemsInSaleArea.end())
        return;
    itemsInSaleArea.erase(found);
    item->inSaleArea = false;
}

void SaleManager::OnProcessSale() {
    if (!isProcessingSale)
        StartRoutine(SaleRoutine());
}

void SaleManager::MoveGate(float z) {
    if (gateAudio)
        gateAudio->Play();
    if (!openDoorItems)
        return;
    Vec3 target = openDoorItems->Position();
    target.z = z;
    TweenTo(PositionOf(openDoorItems), target, kGateSeconds);
}

Routine SaleManager::SaleRoutine() {
    isProcessingSale = true;
    // Marked and listed before the gate moves. The list lets the end of the routine find these
    // items again, whatever has become of their inSaleArea flag by then.
    for (ItemObject* item : World().FindAll<ItemObject>())
        if (item->IsSpawned() && item->inSaleArea) {
            item->beingSold = true;
            beingSold.emplace_back(*item);
        }
    MoveGate(gateClosedZ - kGateTravel);
    co_await Seconds(kGateWaitSeconds);

    // Reads the flags afresh, so what was flagged while the gate was opening is sold too.
    const SoldItemsTally tally = SellWhatLiesThere();
    co_await Seconds(kGateWaitSeconds);

    MoveGate(gateClosedZ);
    co_await Seconds(kGateWaitSeconds);
    // Whatever a late hand came to hold is sold too; what another peer holds is theirs to despawn.
    for (const Ref<ItemObject>& item : beingSold)
        if (item && item->IsSpawned() && item->HasStateAuthority())
            item->NetObject()->Despawn();
        else if (item)
            item->beingSold = false;
    beingSold.clear();
    if (tally.Total() > 0)
        if (NotificationManager* hud = NotificationManager::instance())
            hud->PopupSoldItems(tally);
    isProcessingSale = false;
}

SoldItemsTally SaleManager::SellWhatLiesThere() {
    SoldItemsTally tally;
    RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState())
        return tally;
    const int days = round->daysToQuota;
    const int percentage = GetSalePercentage(days);
    // Taken before the total is sent on, so that the analytics' before and after figures rest on
    // the same start.
    const int quotaBefore = round->currentItemsLab;
    int total = 0;
    int sold = 0;
    for (ItemObject* item : World().FindAll<ItemObject>()) {
        if (!item->IsSpawned() || !item->inSaleArea)
            continue;
        const int rawValue = item->currentItemValue;
        const int value = SaleValue(rawValue, percentage);
        total += value;
        if (debugMode)
            LogInfo("Item: {} sold for: {}\nCurrent Total Value: {}", item->itemDetails.itemName, value,
                    total);
        tally.Add(item->itemDetails.itemName, value);
        // Contracts get the full value and the percentage apart. The last two flags follow the
        // days: 3 sets both, 2 or 1 the second alone, 0 neither.
        if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
            contracts->RecordItemSold(ContractId(item->itemDetails), 1, rawValue, percentage, days > 2,
                                      days > 0);
        ++sold;
        if (item->HasStateAuthority())
            item->NetObject()->Despawn();
    }

    // Once, by what the authority has valued, even when nothing was there.
    if (round->HasStateAuthority())
        round->UpdateItemsInLabRpc(total);
    FirebasePlayerAnalytics::TrackSale(sold, total, percentage, days, round->currentRun,
                                       RoomLevelName(round->selectedRoomLevel), quotaBefore,
                                       quotaBefore + total);
    if (total > 0)
        if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
            contracts->RecordQuotaValueAdded(total);
    // Goes by items, not money: a single item worth 1 at 23 percent rounds to 0, which adds no
    // quota value but still grants XP.
    if (sold > 0)
        if (CompanyLevelManager* career = CompanyLevelManager::instance())
            career->GrantItemSaleXP(sold);
    if (debugMode)
        LogInfo("Total value of items sold: {}", total);
    return tally;
}

} // namespace drennholt
