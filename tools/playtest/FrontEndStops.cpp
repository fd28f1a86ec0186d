#include "content/Scenes.h"
#include "content/Services.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/career/DopamineManager.h"
#include "game/menu/CharacterCreationManager.h"
#include "game/menu/MenuController.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/store/SkinManagerMenu.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

constexpr double kSettled = 1.2;

void Click(const Component& widget) {
    Controls().Feed(MouseEvent{ScreenBounds(widget.Object()).value().Center()});
    Controls().Feed(KeyEvent{Key::MouseLeft, true});
    Controls().Feed(KeyEvent{Key::MouseLeft, false});
}

void Open(std::string_view scene) {
    // As they come from the splash.
    WireServices(World());
    AddScenes(Scenes());
    Scenes().Load(scene);
    RunFor(0.1);
}

Button& ButtonNamed(std::string_view name) {
    for (Button* button : World().FindAll<Button>())
        if (button->Object().name == name && button->IsInteractable())
            return *button;
    throw std::runtime_error(fmt::format("No button \"{}\" can be pressed.", name));
}

void Press(std::string_view name) {
    ButtonNamed(name).clicked();
    RunFor(2.2);
}

/// The menu of somebody who has done a shift or two.
void OpenMenu() {
    PlayerNameValidator::SaveValidName("Zoë Marlowe");
    Prefs().SetInt(kTutorialPrefKey, 1);
    Prefs().SetString(kCurrentSkinPrefKey, "DETECTIVE");
    Open("Menu");
}

TourStop OnMenu(std::string name, std::function<void(MenuController&)> act, double seconds = kSettled) {
    return {"menu-" + std::move(name),
            [act = std::move(act)] {
                OpenMenu();
                act(*MenuController::instance());
            },
            seconds};
}

TourStop OnNameCreator(std::string name, int continues) {
    return {"menu-first-start-" + std::move(name),
            [continues] {
                Open("NameCreator");
                RunFor(1.2);
                for (int page = 0; page < continues; ++page)
                    Press("Continue");
            },
            kSettled};
}

} // namespace

std::vector<TourStop> FrontEndStops() {
    return {
        {"menu-splash", [] { Open("Splash"); }, 1.5},
        OnNameCreator("welcome", 0),
        OnNameCreator("microphone", 1),
        OnNameCreator("notification", 2),
        {"menu-first-start-name",
         [] {
             Open("NameCreator");
             RunFor(1.2);
             for (int page = 0; page < 3; ++page)
                 Press("Continue");
             World().FindAll<InputField>().front()->SetText("Zoë Marlowe");
         },
         0.2},
        {"menu-first-visit",
         [] {
             PlayerNameValidator::SaveValidName("Zoë Marlowe");
             Open("Menu");
             MenuController::instance()->OpenLobbyPanel();
         },
         kSettled},
        OnMenu("main", [](MenuController&) {}),
        OnMenu("settings", [](MenuController& menu) { menu.ShowConfiguration(); }),
        OnMenu("settings-dropdown",
               [](MenuController& menu) {
                   menu.ShowConfiguration();
                   RunFor(1.2);
                   Click(*World().FindAll<Dropdown>().front());
               }),
        OnMenu("name-change", [](MenuController& menu) { menu.OpenNameChange(); }),
        OnMenu("skins",
               [](MenuController& menu) {
                   Prefs().SetInt("PRIEST", 1);
                   menu.OpenSkinPanel();
                   RunFor(2.5);
                   SkinManagerMenu::instance()->SelectSkinInShop("GIRL");
               }),
        OnMenu(
            "upgrades",
            [](MenuController& menu) {
                Prefs().SetInt("UpgradeLevel_inventorysize", 1);
                menu.OpenUpgradePanel();
            },
            2.5),
        OnMenu("store-gold", [](MenuController& menu) { menu.OpenGold(); }),
        OnMenu("store-silver", [](MenuController& menu) { menu.OpenSilver(); }),
        OnMenu("rewards",
               [](MenuController& menu) {
                   Prefs().SetInt("CollectedRewards", 2);
                   menu.ShowAdsMenu();
               }),
        OnMenu("pc-offer", [](MenuController&) { Press("PcEdition"); }),
        OnMenu("reward-feedback", [](MenuController&) { DopamineManager::instance()->ConfettiGold(); }),
        OnMenu("lobby", [](MenuController& menu) { menu.OpenLobbyPanel(); }),
    };
}

} // namespace drennholt
