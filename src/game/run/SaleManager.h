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
/// Every peer runs the sale on its own copy of the lab: it values what it sees lying in the sales area, for
/// its own player's contracts, XP and analytics, and despawns what it holds of it. The quota and the run
/// money grow once, by the total that the round controller's authority has valued, also when it is 0.
///
/// What lies there as a peer's sale begins is being sold on that peer: its player cannot take it back, and
/// a hand that reached for it before the news came leaves it lying, holding it, to be despawned here when
/// the sale ends. So nothing can be paid for on one peer and kept in a hot bar on another.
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

private:
    void OnCreate() override;
    void OnSaleRequested();
    void ShareSalePercentage(int percentage) { RPC_UpdateSalePercentageForAll(percentage); }
    void ShowSalePercentage(int percentage);
    void OnProcessSale();
    Routine SaleRoutine();
    void MoveGate(float z);
    /// Values and takes what lies in the sales area, and reports it. Returns what it has sold.
    SoldItemsTally SellWhatLiesThere();

    Ref<AudioSource> gateAudio;
    float gateClosedZ = 0;
    /// What lay for sale as this peer's sale began.
    std::vector<Ref<ItemObject>> beingSold;
};

} // namespace drennholt
