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
#include <array>

namespace drennholt {

namespace {

constexpr double kGateWaitSeconds = 2;

/// Blank codes fall back on the name, as the contracts expect.
std::string_view ContractId(const Item& item) {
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

void SaleManager::OnSaleRequested() {
    if (debugMode)
        LogInfo("RPC DO SAles");
    RPC_ProcessSale();
}

void SaleManager::UpdateSalePercentage(int daysToQuota) {
    const int percentage = GetSalePercentage(daysToQuota);
    if (debugMode)
        LogInfo("updating sale percentage\nPercentage is: {}", percentage);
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
    MoveGate(gateClosedZ - kGateTravel);
    co_await Seconds(kGateWaitSeconds);

    // The authority calls for the loot with the days as it holds them; what each peer sells comes back to
    // everyone through `OnItemSold`.
    const RoundManager* round = RoundManager::instance();
    if (round && round->CanAccessNetworkedState()) {
        quotaBefore = round->currentItemsLab;
        if (HasStateAuthority())
            RPC_SellHeldItems(GetSalePercentage(round->daysToQuota), round->daysToQuota);
    }
    co_await Seconds(kGateWaitSeconds);

    MoveGate(gateClosedZ);
    co_await Seconds(kGateWaitSeconds);
    ReportProceeds();
    isProcessingSale = false;
}

void SaleManager::SellHeldItems(int percentage, int daysToQuota) {
    int total = 0;
    for (ItemObject* item : World().FindAll<ItemObject>()) {
        if (!item->IsSpawned() || !item->HasStateAuthority() || !item->inSaleArea)
            continue;
        const int value = item->currentItemValue;
        total += SaleValue(value, percentage);
        RPC_ItemSold(item->itemDetails.itemCode, value, percentage, daysToQuota);
        item->NetObject()->Despawn();
    }
    if (debugMode)
        LogInfo("Total value of items sold: {}", total);
}

void SaleManager::OnItemSold(std::string itemCode, int rawValue, int percentage, int daysToQuota) {
    const Item* item = Item::Find(itemCode);
    if (!item) {
        LogWarning("SaleManager: an unknown item was sold: {}", itemCode);
        return;
    }
    const int value = SaleValue(rawValue, percentage);
    if (debugMode)
        LogInfo("Item: {} sold for: {}\nCurrent Total Value: {}", item->itemName, value,
                tally.Total() + static_cast<float>(value));
    tally.Add(item->itemName, value);
    soldCount += 1;
    reportedPercentage = percentage;
    reportedDays = daysToQuota;
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordItemSold(ContractId(*item), 1, rawValue, percentage, daysToQuota > 2,
                                  daysToQuota > 0);
    // Only the round controller's authority can send this, so the quota grows once.
    if (RoundManager* round = RoundManager::instance())
        round->UpdateItemsInLabRpc(value);
    // Word that comes after this peer's sale has ended is reported on its own.
    if (!isProcessingSale)
        ReportProceeds();
}

void SaleManager::ReportProceeds() {
    const auto total = static_cast<int>(std::nearbyint(tally.Total()));
    const RoundManager* round = RoundManager::instance();
    if (round && round->CanAccessNetworkedState())
        FirebasePlayerAnalytics::TrackSale(soldCount, total, reportedPercentage, reportedDays,
                                           round->currentRun, RoomLevelName(round->selectedRoomLevel),
                                           quotaBefore, quotaBefore + total);
    if (total > 0)
        if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
            contracts->RecordQuotaValueAdded(total);
    if (soldCount > 0)
        if (CompanyLevelManager* career = CompanyLevelManager::instance())
            career->GrantItemSaleXP(soldCount);
    if (total > 0)
        if (NotificationManager* hud = NotificationManager::instance())
            hud->PopupSoldItems(tally);
    tally = {};
    soldCount = 0;
    quotaBefore += total;
}

} // namespace drennholt
