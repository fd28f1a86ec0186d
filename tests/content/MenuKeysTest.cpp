/*
 * Checks, screen by screen, that Enter and Escape act on the topmost thing in the menu and leave
 * what lies behind it alone. A table names for each case the function that opens the screen, the
 * key, what must be open afterwards and the silver the key may earn. Each row reaches the menu
 * through ToMenu, opens its screen, presses the key and compares WhatIsOpen with the table. The
 * profile is emptied between rows, so no level, reward or name is carried from one to the next.
 */
#include "content/Scenes.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/InputField.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/career/screens/CompanyContractsPanelUI.h"
#include "game/menu/MenuController.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/store/OffersPopUpSystem.h"
#include "platform/preferences/Preferences.h"
#include "support/Gestures.h"

namespace drennholt {
namespace {

/// The menu of somebody who has done a shift, from the first scene, worked with the keyboard.
class MenuKeysTest : public DeviceTest {
public:
    // What a row opens over the main page.

    void OpenNothing() {}
    void OpenLevelUp() { GainALevel(); }
    // The claim for level 2 is made here, before the test notes the balance. The 500 silver in the
    // table is therefore the promotion's alone.
    void OpenPromotion() {
        // Level 2, claimed by the mouse, and then the promotion at level 3.
        CompanyLevelManager::instance()->AwardCompanyXP(400, CompanyXpSource::Manual, "test");
        device->Run(2);
        Press("Claim");
        device->Run(1.5);
    }
    void OpenBoard() { Press("Contracts"); }
    // The board comes first, so that the pop-up lies over it. Either key must then close the
    // pop-up and leave the board open.
    void OpenLevelUpOverBoard() {
        Press("Contracts");
        GainALevel();
    }
    void OpenStore() { Press("Store"); }
    void OpenSettings() { Press("Settings"); }
    void OpenPcOffer() { Press("PcEdition"); }
    void OpenUpgrades() {
        Press("Upgrades");
        device->Run(1); // as the skins
    }
    void OpenRewards() { Press("Rewards"); }
    void OpenSkins() {
        Press("Skins");
        device->Run(1); // the page slides in after the camera has moved
    }
    // Leaves the field with the keyboard, so the next Enter belongs to the typing and not to the
    // panel.
    void TypeAName() {
        Press("Rename");
        Click(*device, *World().FindAll<InputField>().front());
        Type(*device, "Marlowe");
    }
    // The typing is over but the panel is still open, so the next key is the panel's. In the table
    // both Enter and Escape then close it.
    void TypeANameAndStop() {
        TypeAName();
        // Ends the typing, and does nothing else.
        PressKey(*device, Key::Enter);
    }

protected:
    // The saved name skips the name page, and the tutorial's mark stands for the finished shift.
    // Both are written again for each row, since the profile has been emptied.
    void ToMenu() {
        PlayerNameValidator::SaveValidName("Rook");
        Prefs().SetInt(kTutorialPrefKey, 1);
        AddScenes(Scenes());
        Scenes().Load(0);
        ASSERT_TRUE(device->RunUntil([] { return Scenes().ActiveName() == "Menu"; }, 15));
        device->Run(1.2);
    }

    // Takes the first button of that name that can be used, so one that is covered or disabled is
    // not clicked by mistake. A failure here is recorded but does not stop the caller.
    void Press(std::string_view name) {
        for (Button* button : World().FindAll<Button>())
            if (button->Object().name == name && button->IsInteractable()) {
                Click(*device, *button);
                device->Run(1.2);
                // The click may have closed a panel along with its buttons, so the rest of the
                // list is not looked at any more.
                return;
            }
        FAIL() << "no " << name << " can be pressed";
    }

    /// A level gained in the menu; its reward pays 150 silver.
    void GainALevel() {
        CompanyLevelManager::instance()->AwardCompanyXP(150, CompanyXpSource::Manual, "test");
        device->Run(2);
    }

    // Looks through the rects that FindAll gives without Inactive::Include, so a hidden object of
    // that name counts as closed.
    static bool IsActive(std::string_view name) {
        for (AnchoredRect* rect : World().FindAll<AnchoredRect>())
            if (rect->Object().name == name)
                return true;
        return false;
    }

    /// What is open over the main page, from the back; or the shift, once the menu is left.
    static std::vector<std::string> WhatIsOpen() {
        // Asked first, because the panels below belong to the menu and cannot be relied on in
        // another scene.
        if (Scenes().ActiveName() != "Menu")
            return {"shift"};
        const MenuController& menu = *MenuController::instance();
        std::vector<std::string> open;
        // The order of the calls is the order of the names in the result. A new screen has to be
        // added in its place from back to front, and the lists in the table must follow the same
        // order.
        const auto add = [&](bool shown, const char* name) {
            if (shown)
                open.emplace_back(name);
        };
        add(World().FindAll<CompanyContractsPanelUI>().front()->IsOpen(), "board");
        add(menu.configurationsPanel->IsActive(), "settings");
        add(menu.panelNameChange->IsActive(), "name change");
        add(menu.skinPanel->IsActive(), "skins");
        add(menu.upgradePanel->IsActive(), "upgrades");
        add(menu.adsPanel->IsActive(), "rewards");
        add(menu.panelStore->IsActive(), "store");
        add(IsActive("LevelUp"), "level-up");
        add(World().FindAll<OffersPopUpSystem>().front()->steamOffer->IsActive(), "pc offer");
        add(IsActive("Promotion"), "promotion");
        return open;
    }
};

TEST_F(MenuKeysTest, EnterAndEscapeActOnlyOnWhatIsOnTop) {
    using Open = std::vector<std::string>;
    // The openers are public in the fixture for the sake of this table. A test body is a class
    // derived from the fixture, and there &MenuKeysTest::OpenStore could not name a protected
    // member.
    struct Row {
        const char* screen;
        /// Opens it over the main page.
        void (MenuKeysTest::*open)();
        Key key;
        Open after;
        int silverPaid = 0;
    };
    // The fields are the screen, its opener, the key, what stays open and the silver paid, which
    // is 0 if left out. On the level-up pop-up, for instance, Enter closes it and pays 150, while
    // Escape closes it and pays nothing.
    for (const Row& row : {
             Row{"the main page", &MenuKeysTest::OpenNothing, Key::Enter, {"shift"}},
             Row{"the main page", &MenuKeysTest::OpenNothing, Key::Escape, {}},
             Row{"a level-up pop-up", &MenuKeysTest::OpenLevelUp, Key::Enter, {}, 150},
             Row{"a level-up pop-up", &MenuKeysTest::OpenLevelUp, Key::Escape, {}},
             Row{"a promotion pop-up", &MenuKeysTest::OpenPromotion, Key::Enter, {}, 500},
             Row{"a promotion pop-up", &MenuKeysTest::OpenPromotion, Key::Escape, {}},
             Row{"the contract board", &MenuKeysTest::OpenBoard, Key::Enter, {"board"}},
             Row{"the contract board", &MenuKeysTest::OpenBoard, Key::Escape, {}},
             Row{"a level-up pop-up over the board",
                 &MenuKeysTest::OpenLevelUpOverBoard,
                 Key::Enter,
                 {"board"},
                 150},
             Row{"a level-up pop-up over the board",
                 &MenuKeysTest::OpenLevelUpOverBoard,
                 Key::Escape,
                 {"board"}},
             Row{"the store", &MenuKeysTest::OpenStore, Key::Enter, {"store"}},
             Row{"the store", &MenuKeysTest::OpenStore, Key::Escape, {}},
             Row{"the settings", &MenuKeysTest::OpenSettings, Key::Enter, {"settings"}},
             Row{"the settings", &MenuKeysTest::OpenSettings, Key::Escape, {}},
             Row{"a name being typed", &MenuKeysTest::TypeAName, Key::Enter, {"name change"}},
             Row{"a name typed", &MenuKeysTest::TypeANameAndStop, Key::Enter, {}},
             Row{"a name typed", &MenuKeysTest::TypeANameAndStop, Key::Escape, {}},
             Row{"the PC edition's pop-up", &MenuKeysTest::OpenPcOffer, Key::Enter, {"pc offer"}},
             Row{"the PC edition's pop-up", &MenuKeysTest::OpenPcOffer, Key::Escape, {}},
             Row{"the skin shop", &MenuKeysTest::OpenSkins, Key::Enter, {"skins"}},
             Row{"the skin shop", &MenuKeysTest::OpenSkins, Key::Escape, {}},
             Row{"the upgrade shop", &MenuKeysTest::OpenUpgrades, Key::Enter, {"upgrades"}},
             Row{"the upgrade shop", &MenuKeysTest::OpenUpgrades, Key::Escape, {}},
             Row{"the daily rewards", &MenuKeysTest::OpenRewards, Key::Enter, {"rewards"}},
             Row{"the daily rewards", &MenuKeysTest::OpenRewards, Key::Escape, {}},
         }) {
        // Adds the key and the screen to any failure, as all rows share the same checks.
        SCOPED_TRACE(fmt::format("{} on {}", KeyCaption(row.key), row.screen));
        ToMenu();
        (this->*row.open)();
        // Noted after the screen is open, so that what the opener itself earned is not counted.
        const int silver = CurrencyManager::instance()->GetSilverCurrency();
        PressKey(*device, row.key);
        // Long enough for a panel to close, or for the shift to begin.
        std::ignore = device->RunUntil([] { return Scenes().ActiveName() != "Menu"; }, 3);
        // For a row that stays in the menu, the wait above runs its full three seconds. Its result
        // is ignored because both outcomes are expected, depending on the row.
        EXPECT_EQ(WhatIsOpen(), row.after);
        EXPECT_EQ(CurrencyManager::instance()->GetSilverCurrency() - silver, row.silverPaid);
        // The game is stopped before its folder is emptied, because it also saves when it quits.
        // The folder itself remains, and Start gives the next row a device with a new profile.
        Stop();
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(profile.path))
            std::filesystem::remove_all(entry.path());
        Start();
    }
}

} // namespace
} // namespace drennholt
