#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/run/RoomLevel.h"
#include "net/session/NetworkBehaviour.h"
#include "platform/localisation/LocalisedLabel.h"

#include <array>

namespace drennholt {

/// The lab computer: one player at a time sits at it, chooses the level that the portal opens and pays for
/// it out of the run money. Its user holds its state authority; its pages show on their screen only.
class ComputerManager : public NetworkBehaviour {
public:
    struct LevelChoice {
        RoomLevel level;
        std::string_view name;
        int cost;
    };
    /// In the order of the level list.
    static constexpr std::array<LevelChoice, 6> kLevels{{{RoomLevel::Level0, "Level 0", 0},
                                                         {RoomLevel::HabitableZone, "Habitable Zone", 0},
                                                         {RoomLevel::LevelFun, "Level Fun", 200},
                                                         {RoomLevel::Poolrooms, "Poolrooms", 200},
                                                         {RoomLevel::Level8, "Level 8", 500},
                                                         {RoomLevel::Level2, "Level 2", 500}}};

    void Interaction();
    /// What a player looking at it is told: whether somebody sits at it.
    std::string_view PromptTerm() const;
    void UseComputer();
    void OpenLevelChoose(bool active);
    void SelectLevel(RoomLevel level);
    void SelectLevel0() { SelectLevel(RoomLevel::Level0); }
    void SelectHabitableZone() { SelectLevel(RoomLevel::HabitableZone); }
    void SelectLevelFun() { SelectLevel(RoomLevel::LevelFun); }
    void SelectPoolrooms() { SelectLevel(RoomLevel::Poolrooms); }
    void SelectLevel8() { SelectLevel(RoomLevel::Level8); }
    void SelectLevel2() { SelectLevel(RoomLevel::Level2); }
    void ShowConfirmation(std::string_view levelName, int cost);
    /// Always one of the two: the confirmation or the level list.
    void ShowAcceptDecline(bool active);
    void OnAccept();
    void OnDecline();
    void ClosePanel();
    void TeleportPlayerComputer();
    void ShowComputerInteractionError() const;
    /// Only while the portal is busy, and saying so: the level list is what refuses then.
    void ShowComputerInteractionErrorIfPortalOpening() const;
    /// The round's reset frees the computer on this peer.
    void Unlock();

    bool interactionLocked = false;
    RoomLevel selectedRoom = RoomLevel::Level0;
    int levelCost = 0;
    bool testMode = false;

    // Set by the scene.
    Ref<SceneObject> panelComputer;
    Ref<SceneObject> mainPanel;
    Ref<SceneObject> levelSelectPanel;
    Ref<SceneObject> panelConfirm;
    Ref<Button> acceptButton;
    Ref<Button> declineButton;
    Ref<LocalisedLabel> levelText;
    /// The level labels in the lab, in the order of `kLevels`.
    std::array<Ref<SceneObject>, 6> levelLabels;
    Ref<AudioSource> audioS;
    AudioClipPtr audioClick;
    Ref<AudioSource> declineBeep;

    Rpc<RoomLevel> SetLevelTextRpc{this, From::Anyone, To::All, &ComputerManager::ShowLevelText};

private:
    void OnCreate() override;
    bool IsLocked() const;
    void ShowLevelText(RoomLevel level);
    Routine RequestAuthority();
    Routine SeatPlayer();

    RoutineHandle authorityRequest;
};

/// One entry of the in-run shop.
struct ShopItem {
    int itemId = 0;
    /// The item's code, which is also the term of its name.
    std::string itemCode;
    std::string itemName;
    /// The network template spawned when it is bought.
    std::string itemPrefab;
    int itemPrice = 0;
};

/// The lab's shop of tools, bought with run money and delivered to the lab on the buyer's peer.
class ShopManager : public NetworkBehaviour {
public:
    /// Called by the scene for each row it builds from `itemsOnSale`.
    void BindRow(Button& button, const ShopItem& item);
    void BuyItem(const ShopItem* item);
    void OnAcceptBuy();
    void OnDeclineBuy();

    std::vector<ShopItem> itemsOnSale;
    const ShopItem* itemToBuy = nullptr;

    // Set by the scene.
    Ref<SceneObject> shopPanel;
    Ref<SceneObject> purchasePanel;
    Ref<Button> acceptPurchase;
    Ref<Button> declinePurchase;
    Ref<LocalisedLabel> descriptionBuy;
    std::vector<Ref<SceneObject>> boughtItemSpawnPosition;
    Ref<AudioSource> shopAudio;
    AudioClipPtr purchaseBeep;

private:
    void OnCreate() override;
    void Track(std::string_view action, const ShopItem* item, bool success) const;
};

/// The shop's row text: "{name} - $ {price}".
std::string ShopRowText(const ShopItem& item);

} // namespace drennholt
