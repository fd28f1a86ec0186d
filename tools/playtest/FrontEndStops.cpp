/*
 * Lists the tour's stops for the splash, the first start, the menu, the lobby, the contracts and
 * the career. A stop is a name, an action that brings the screen about from scratch, and a length
 * in seconds. The actions write preferences, load a scene through Open and then drive buttons or
 * managers directly, with RunFor in between where a panel has to finish moving first. The lobby
 * stops also put a simulated relay beside the device, whose network and other crews advance as the
 * toured device does.
 */
#include "content/Scenes.h"
#include "content/Services.h"
#include "content/menu/Lobby.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/career/DopamineManager.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/career/screens/CompanyContractsPanelUI.h"
#include "game/lobby/RoomCreator.h"
#include "game/menu/CharacterCreationManager.h"
#include "game/menu/MenuController.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/store/SkinManagerMenu.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "net/session/NetworkRunner.h"
#include "net/transport/MemoryNetwork.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

#include <array>
#include <deque>
#include <set>

namespace drennholt {

namespace {

// The default length of a menu stop, and the time the lobby gets to fill its list.
constexpr double kSettled = 1.2;

// The pointer is moved first because the key events carry no position. A widget without bounds on
// the screen makes value() throw.
void Click(const Component& widget) {
    Controls().Feed(MouseEvent{ScreenBounds(widget.Object()).value().Center()});
    Controls().Feed(KeyEvent{Key::MouseLeft, true});
    Controls().Feed(KeyEvent{Key::MouseLeft, false});
}

void Open(std::string_view scene) {
    // As they come from the splash.
    WireServices(World());
    // The scenes have to be registered before one can be loaded by its name.
    AddScenes(Scenes());
    Scenes().Load(scene);
    // Lets the load take effect; OnMenu dereferences the menu's instance straight after this
    // returns.
    RunFor(0.1);
}

// Passes over buttons that cannot be pressed, so among several of one name the first usable one
// wins. It throws when there is none, which stops the tour at a renamed button instead of showing
// the wrong screen.
Button& ButtonNamed(std::string_view name) {
    for (Button* button : World().FindAll<Button>())
        if (button->Object().name == name && button->IsInteractable())
            return *button;
    throw std::runtime_error(fmt::format("No button \"{}\" can be pressed.", name));
}

// Fires the button's signal without going through the pointer, so its place on the screen does not
// matter. The run afterwards lets a page change finish, so calls can follow one another: three of
// them take 6.6 s.
void Press(std::string_view name) {
    ButtonNamed(name).clicked();
    RunFor(2.2);
}

/// The menu of somebody who has done a shift or two.
void OpenMenu() {
    // The profile is written before the scene loads, so the menu comes up with the name, the
    // finished tutorial and the skin already in place.
    PlayerNameValidator::SaveValidName("Zoë Marlowe");
    Prefs().SetInt(kTutorialPrefKey, 1);
    Prefs().SetString(kCurrentSkinPrefKey, "DETECTIVE");
    Open("Menu");
}

// `act` runs once the menu exists, so a preference it sets has to be written before it opens the
// panel that shows it.
TourStop OnMenu(std::string name, std::function<void(MenuController&)> act, double seconds = kSettled) {
    return {"menu-" + std::move(name),
            [act = std::move(act)] {
                OpenMenu();
                act(*MenuController::instance());
            },
            seconds};
}

/// With the board open on its tab, a contract done and one claimed.
void OpenBoard(bool weekly) {
    // The contract is completed and the tokens are granted before the panel opens, so the board
    // shows them from its first frame.
    auto& contracts = *CompanyContractsManager::instance();
    contracts.DebugCompleteFirstDaily();
    contracts.GrantDailyRerollTokens(2);
    World().FindAll<CompanyContractsPanelUI>().front()->OpenPanel();
    if (weekly) {
        // The opening has to play out before the tab is switched.
        RunFor(1.2);
        World().FindAll<CompanyContractsPanelUI>().front()->ShowWeekly();
    }
}

/// A relay that the current device reaches, stepped along with it, and on it the rooms of other crews, each
/// with its creator's identity in it, as their menus would have them.
class LobbyCrowd : public Referable {
public:
    // `crews` must not exceed the size of kCrews, which is indexed with it. The rooms are not
    // there when the constructor returns; they come up as the device is stepped.
    explicit LobbyCrowd(std::size_t crews = kCrews.size()) {
        Device::Current().Provide<RelayAccess>(network.AddLine());
        Device::Current().On(Stage::Present).Connect(this, [this] {
            // One fixed step for each Present of the toured device, the network first and then the
            // other devices, so that they stay in step with it.
            network.Step(Clock::kFixedStep);
            for (Device& other : others)
                other.Step(Clock::kFixedStep);
            SpawnIdentities();
        });
        // The two crews get the seeds 2 and 3, so they do not run alike.
        for (std::size_t index = 0; index < crews; ++index)
            others.emplace_back(DeviceSettings{.seed = index + 2, .terminalLevel = LogLevel::Warning})
                .Do([&] {
                    // Inside Do the current device is the other crew's, so the relay line, the
                    // name and the runner made here belong to it and leave the toured device
                    // alone.
                    Device::Current().Provide<RelayAccess>(network.AddLine());
                    AddLobbyIdentity();
                    PlayerNameValidator::SaveValidName(kCrews[index].first);
                    NetworkRunner::Create().CreateRoom(
                        {.name = kCrews[index].second,
                         .properties = {{"CreatorName", kCrews[index].first}, {"GameStartState", "Lobby"}}});
                });
    }

private:
    static constexpr std::array<std::pair<const char*, const char*>, 2> kCrews{
        {{"Ingrid Solberg", "Night shift at the cannery"}, {"Bartholomew", "Quota or bust"}}};

    /// Once each creator is in their room.
    void SpawnIdentities() {
        for (std::size_t index = 0; index < others.size(); ++index)
            others[index].Do([&] {
                NetworkRunner* runner = NetworkRunner::instance();
                // This is called on every step: it passes until the runner is in its room, and
                // `identities` then keeps the spawn from happening twice.
                if (identities.contains(index) || !runner || !runner->IsInRoom())
                    return;
                runner->Spawn(AddLobbyIdentity(), {}, kNoRotation, runner->LocalPlayer());
                identities.insert(index);
            });
    }

    // Declared before the devices so that it is destroyed after them, as they hold lines into it.
    MemoryNetwork network;
    // A deque, because adding a device at the end leaves the earlier ones where they are.
    std::deque<Device> others;
    std::set<std::size_t> identities;
};

/// The lobby on a relay that lists no room.
struct QuietLobby : LobbyCrowd {
    // With no crews the loops do nothing, but the relay is still provided and stepped, so the
    // lobby connects and finds an empty list.
    QuietLobby() : LobbyCrowd(0) {}
};

/// The lobby open, with the rooms of two other crews in its list.
void OpenLobbyWithRooms(MenuController& menu) {
    menu.OpenLobbyPanel();
    RunFor(kSettled);
}

/// Somebody `total` XP into the career, who is then given `award`.
TourStop OnCareer(std::string name, int total, int award, double seconds) {
    return {"menu-career-" + std::move(name),
            [total, award] {
                // Stored before the menu loads, so that the career starts from this total; the
                // award then goes through the manager, as from 200 to 400 for the promotion.
                Prefs().SetInt(std::string(kTotalCxpKey), total);
                OpenMenu();
                RunFor(0.5);
                CompanyLevelManager::instance()->AwardCompanyXP(award, CompanyXpSource::Manual, "Tour");
            },
            seconds};
}

// `continues` is the number of pages to leave behind: 0 stays on the welcome, 1 shows the
// microphone, 2 the notifications.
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

// Stops that differ just in their length show one change at two points: "contracts-opening" ends
// after 0.2 s and "contracts" after 1.2 s, with the same action.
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
             // Saves the name but not the tutorial preference that OpenMenu would set, so the
             // lobby is asked for as on a first visit.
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
                   // Click aims at the dropdown's place on the screen, so the settings have to
                   // stop moving first.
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
        OnMenu(
            "toast-save-failed",
            [](MenuController&) { MenuNotificationSystem::Instance()->PopUpMenu(Translate("SaveFailed")); }),
        OnMenu("lobby",
               [](MenuController& menu) {
                   // Provided before the panel opens, so that the lobby has a relay to ask.
                   Service<QuietLobby>();
                   menu.OpenLobbyPanel();
               }),
        {"menu-lobby-rooms",
         [] {
             // Set up before the menu, so the rooms have the 0.1 s of the load and the 1.2 s of
             // the open lobby to be created and listed.
             Service<LobbyCrowd>();
             OpenMenu();
             OpenLobbyWithRooms(*MenuController::instance());
         },
         kSettled},
        {"menu-lobby-new-room",
         [] {
             Service<LobbyCrowd>();
             OpenMenu();
             OpenLobbyWithRooms(*MenuController::instance());
             Press("CreateRoom");
             World().FindAll<RoomCreator>().front()->roomNameInputField->SetText("Overtime, again");
         },
         kSettled},
        {"menu-lobby-crew-room",
         [] {
             Service<LobbyCrowd>();
             OpenMenu();
             OpenLobbyWithRooms(*MenuController::instance());
             // The rows share this name; the first one that can be pressed is taken.
             Press("RoomRow");
         },
         3},
        OnMenu(
            "contracts-opening", [](MenuController&) { OpenBoard(false); }, 0.2),
        OnMenu("contracts", [](MenuController&) { OpenBoard(false); }),
        OnMenu("contracts-weekly", [](MenuController&) { OpenBoard(true); }),
        OnMenu(
            "contracts-claimed",
            [](MenuController&) {
                OpenBoard(false);
                RunFor(1.2);
                auto& contracts = *CompanyContractsManager::instance();
                // Relies on the first daily snapshot being the contract that OpenBoard completed.
                contracts.ClaimContract(contracts.GetDailySnapshots().front().definition->contractId);
            },
            0.5),
        OnCareer("level-up-opening", 0, 150, 0.5),
        OnCareer("level-up", 0, 150, 2.5),
        OnCareer("promotion-opening", 200, 200, 0.6),
        OnCareer("promotion", 200, 200, 2.5),
        {"menu-career-promotion-stamp",
         [] {
             Prefs().SetInt(std::string(kTotalCxpKey), 200);
             OpenMenu();
             RunFor(0.5);
             CompanyLevelManager::instance()->AwardCompanyXP(200, CompanyXpSource::Manual, "Tour");
             RunFor(2.5);
             // Fired directly, because Press would run on for 2.2 s and the stamp would be over
             // before the stop's own 0.2 s. The wait above is needed too: ButtonNamed throws while
             // the button cannot be pressed.
             ButtonNamed("Claim").clicked();
         },
         0.2},
    };
}

} // namespace drennholt
