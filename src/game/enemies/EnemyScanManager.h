#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <array>
#include <string>

namespace drennholt {

/// The lab computer's intel on the enemies: a list with a button for each kind this device has met, and a
/// page for each. Nothing in it is networked. A kind counts as met once its enemy code is a key of the
/// preferences, which the enemy's `EnemyLocator` writes.
class EnemyScanManager : public Component {
public:
    /// One row of the list.
    struct Entry {
        Ref<Button> button;
        Ref<SceneObject> panel;
        std::string code;
    };
    /// The codes of the rows, in their order.
    static constexpr std::array<std::string_view, 9> kDefaultCodes{
        "Clump", "Bonethief", "Howler", "Hound", "Smiler", "Faceling", "Spider", "Partygoer", "Skinstealer"};

    /// From the computer's main screen: refreshes the buttons and shows the list.
    void OpenEnemyPanel();
    void OpenEnemyDetailPanel();
    /// A row's button: shows its page, and counts the view.
    void ShowEnemyDescription(SceneObject* panel, const std::string& code);
    /// The list's back button: to the main screen.
    void HandleBackButton();
    /// A page's back button: to the list.
    void BackButtonDescription();
    /// Shows the buttons of the kinds met; it never hides one.
    void UnlockButtons();

    // Set by the scene.
    Ref<SceneObject> enemyNamesPanel;
    Ref<SceneObject> enemyDetailPanel;
    Ref<SceneObject> mainComputerPanel;
    Ref<Button> backButton;
    Ref<Button> backButton2;
    /// Clump, bone thief, duller, hound, smiler, faceling, spider, partygoer, skin stealer.
    std::array<Entry, 9> entries;

private:
    void OnCreate() override;
    void HideDescriptions();
};

} // namespace drennholt
