#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "game/run/SaleRules.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class ItemObject;
class Label;

/// The sale of what lies in the sales area: the gate opens, the loot is valued at the percentage of the days
/// left and taken, the proceeds go to the quota and the run money, and the gate shuts again.
///
/// Each item is sold by the peer that holds it, at the moment the sale's authority calls for the loot, and is
/// despawned there in the same step; that peer then tells everyone what it sold. So an item counts once on
/// every peer however late the word arrives, and one that somebody has picked up meanwhile is not sold.
class SaleManager : public NetworkBehaviour, public Singleton<SaleManager> {
public:
    /// How far the gate slides along world z, and how long it takes.
    static constexpr float kGateTravel = 1.6461f;
    static constexpr float kGateSeconds = 1.75f;

    /// Ignored during a sale.
    void DoSale();
    /// Shows the percentage of so many days left on this peer's labels, and has the others show it too.
    void UpdateSalePercentage(int daysToQuota);

    /// For scene bindings; the sale reads the items' own flags.
    void AddItemToSaleArea(ItemObject* item);
    void RemoveItemFromSaleArea(ItemObject* item);

    bool isProcessingSale = false;
    std::vector<Ref<ItemObject>> itemsInSaleArea;

    // Set by the scene.
    Ref<SceneObject> openDoorItems;
    std::vector<Ref<Label>> textPercentage;
    bool debugMode = false;

    Rpc<> RPCDoSale{this, From::Anyone, To::StateAuthority, &SaleManager::OnSaleRequested};
    Rpc<int> RPC_CallUpdateQuota{this, From::Anyone, To::StateAuthority, &SaleManager::ShareSalePercentage};
    Rpc<int> RPC_UpdateSalePercentageForAll{this, From::StateAuthority, To::All,
                                            &SaleManager::ShowSalePercentage};
    Rpc<> RPC_ProcessSale{this, From::StateAuthority, To::All, &SaleManager::OnProcessSale};
    /// Each peer sells what it holds in the sales area, at this percentage, with so many days left.
    Rpc<int, int> RPC_SellHeldItems{this, From::StateAuthority, To::All, &SaleManager::SellHeldItems};
    /// One item has been sold: its code, its value before the sale, the percentage and the days left.
    Rpc<std::string, int, int, int> RPC_ItemSold{this, From::Anyone, To::All, &SaleManager::OnItemSold};

private:
    void OnCreate() override;
    void OnSaleRequested();
    void ShareSalePercentage(int percentage) { RPC_UpdateSalePercentageForAll(percentage); }
    void ShowSalePercentage(int percentage);
    void OnProcessSale();
    Routine SaleRoutine();
    void MoveGate(float z);
    void SellHeldItems(int percentage, int daysToQuota);
    void OnItemSold(std::string itemCode, int rawValue, int percentage, int daysToQuota);
    /// The sale's figures that are reported once per sale on this peer: what has been sold since the last.
    void ReportProceeds();

    Ref<AudioSource> gateAudio;
    float gateClosedZ = 0;
    // What this peer has heard sold since it last reported.
    SoldItemsTally tally;
    int soldCount = 0;
    int quotaBefore = 0;
    int reportedPercentage = 100;
    int reportedDays = 0;
};

} // namespace drennholt
