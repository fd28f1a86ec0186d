#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/store/UpgradeDefinition.h"

#include <map>

namespace drennholt {

/// One row of the upgrade shop. A button on its object selects it.
class UpgradeObject : public Component {
public:
    explicit UpgradeObject(std::string upgradeCode) : upgradeCode(std::move(upgradeCode)) {}

    std::string upgradeCode;
    Ref<Image> upgradeCurrencyImage;
    Ref<Label> upgradePrice;
    Ref<Slider> upgradeSlider;
    /// Where the buy button stands while this row is selected.
    Ref<Image> positionBuy;
};

/// The upgrade shop of the main menu. A level bought is stored under the upgrade's "UpgradeLevel_" key, which
/// the player, the hot bar and the quota rewards read, and goes to the cloud. The buy button floats beside
/// the selected row, and while that row is scrolled above `limitPlace` it moves on to the next one still to
/// buy.
class UpgradeManager : public Component, public Singleton<UpgradeManager> {
public:
    /// What the buy button does. A level at the maximum is never bought, and a purchase starts from the
    /// stored level, which the cloud may have raised since the shop opened.
    void OnBuySelected();
    void OnSelectUpgrade(UpgradeObject& row);

    /// Of the next level; 0 at the maximum or for an unknown code.
    int GetPrice(std::string_view code) const;
    int Level(std::string_view code) const;

    /// A later one with the same code replaces an earlier one.
    std::vector<UpgradeDefinition> upgradeDefinitions;
    /// In the order shown.
    std::vector<Ref<UpgradeObject>> upgradeButtons;
    Sprite silverSprite;
    Sprite goldSprite;
    Ref<Image> limitPlace;
    /// Moves by its `AnchoredRect`, inside a parent that does not lay it out.
    Ref<Button> buyButton;
    Ref<Label> descriptionText;
    Ref<Label> silverUIText;
    Ref<Label> goldUIText;
    Ref<AudioSource> beepSound;
    AudioClipPtr beepClip;
    /// Levels come free.
    bool debugMode = false;
    // Shown until the wallet's balances are known.
    int playerSilver = 200000;
    int playerGold = 20000;

private:
    void OnCreate() override;
    void OnStart() override;

    const UpgradeDefinition* Definition(std::string_view code) const;
    bool IsMaxed(std::string_view code) const;
    void InitButton(UpgradeObject& row) const;
    void RefreshCurrencyUI();
    void PlayBeep() const;
    void ShowDetail(std::string_view code) const;
    void SetBuyButtonShown(bool shown) const;

    Routine FollowBuyButton(Ref<UpgradeObject> row);
    bool IsAboveLimit(const UpgradeObject& row) const;
    /// None when every row after it is maxed or unknown.
    UpgradeObject* NextToBuyAfter(const UpgradeObject& row) const;
    void MoveBuyButtonTo(const UpgradeObject& row);

    std::map<std::string, UpgradeDefinition, std::less<>> defs;
    std::map<std::string, int, std::less<>> levels;
    std::string selectedCode;
    RoutineHandle follow;
    Tween buyButtonMove;
    Vec2 buyButtonTarget{NAN};
};

} // namespace drennholt
