/*
 * Plays whole lobby visits with several simulated devices joined to one relay, from the menu
 * through the region list and rooms to the start of a shift. Each step clicks or types into the
 * real widgets of one device inside TestPeer::Do, then lets time run so that messages and
 * animations can arrive. Results are read back from what that device shows, by the names of its
 * scene objects. Failures are made by cutting a device's line or having the server refuse it, and
 * the waits for them exceed the protocol's silence limit.
 */
#include "content/Scenes.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/lobby/RoomCreator.h"
#include "game/lobby/RoomManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "net/protocol/Limits.h"
#include "net/support/RoomTest.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"
#include "support/Gestures.h"

#include <cstdio>

namespace drennholt {
namespace {

using testing::ElementsAre;

/// The live widget of that name, searched on the current device. Fails the test when none is shown.
template <class Widget = Button>
Widget& Shown(std::string_view name) {
    // The search covers the world of whichever device is current, so it belongs inside a peer's
    // Do.
    for (Widget* widget : World().FindAll<Widget>())
        if (widget->Object().name == name && widget->IsLive())
            return *widget;
    // A reference must be returned, so a missing widget cannot be reported by an empty result. The
    // exception ends the step at once, after the failure has been recorded with the name.
    ADD_FAILURE() << "no " << name << " is shown";
    throw std::runtime_error("missing widget");
}

// Unlike Shown, it accepts a missing object and simply answers false, which lets tests assert
// absence and poll with it. It looks for the rectangle instead of a button, so panels are found as
// well.
bool IsShown(std::string_view name) {
    return std::ranges::any_of(World().FindAll<AnchoredRect>(), [&](AnchoredRect* rect) {
        return rect->Object().name == name && rect->IsLive();
    });
}

/// The texts of the labels called `label` in the shown rows called `row`.
std::vector<std::string> TextsInRows(std::string_view row, std::string_view label) {
    // The search starts at the labels and climbs their parents, so a label may lie at any depth
    // inside its row. The climb stops at the first matching ancestor, which keeps nested objects
    // of the same name from listing a text twice. The texts come in the order in which FindAll
    // returns the labels.
    std::vector<std::string> texts;
    for (Label* each : World().FindAll<Label>())
        if (each->Object().name == label && each->IsLive())
            for (SceneObject* parent = each->Object().Parent(); parent; parent = parent->Parent())
                if (parent->name == row) {
                    texts.push_back(each->Text());
                    break;
                }
    return texts;
}

// Empty both when there is no notification system and when its panel is hidden, so a toast that
// has already gone compares as no toast.
std::string Toast() {
    MenuNotificationSystem* toast = MenuNotificationSystem::Instance();
    return toast && toast->notificationPanel->IsActive() ? toast->notificationText->Text() : std::string();
}

/// Several players, each at their own device, who have done their first shift and go through the real
/// menu to one relay.
class LobbyTest : public RoomTest {
protected:
    /// At the menu, with the lobby open and its room list in.
    TestPeer& Arrive(std::string name, int careerXp = 0) {
        TestPeer& peer = AtMenu(std::move(name), careerXp);
        OpenLobby(peer);
        return peer;
    }

    TestPeer& AtMenu(std::string name, int careerXp = 0) {
        // Set before AddPeer, because Equip takes no name or experience and reads them from these
        // members while the new device is fitted out.
        nextName = std::move(name);
        nextXp = careerXp;
        TestPeer& peer = AddPeer();
        peer.Do([] { Scenes().Load(0); });
        // The predicate runs outside the devices and enters this peer anew on each check, so the
        // active scene is that of this peer and not of another.
        EXPECT_TRUE(RunUntil([&] { return peer.Do([] { return Scenes().ActiveName() == "Menu"; }); }, 15));
        Run(1.2);
        return peer;
    }

    /// Until it has connected, or given up.
    void OpenLobby(TestPeer& peer) {
        Press(peer, "Multiplayer");
        // The end of the connecting notice is no proof of success: a refused or cut line ends it
        // too. Tests of failure depend on this, and the limit is longer than the silence after
        // which a line counts as lost.
        EXPECT_TRUE(RunUntil([&] { return peer.Do([] { return !IsShown("Connecting"); }); },
                             protocol::kSilenceLimit + 10));
    }

    // Writes the profile that the menu will find: a valid name, the tutorial mark and the career
    // experience. Without the name and the mark the player would not count as one who is past the
    // first shift.
    void Equip(TestPeer& peer) override {
        AddScenes(peer.scenes);
        PlayerNameValidator::SaveValidName(nextName);
        Prefs().SetInt(kTutorialPrefKey, 1);
        Prefs().SetInt(std::string(kTotalCxpKey), nextXp);
    }

    // The click happens inside the peer, but the time afterwards runs outside it. A settle time of
    // 0 suits callers that poll for the outcome themselves and must not let the moment pass.
    void Press(TestPeer& peer, std::string_view button, double settle = 1) {
        peer.Do([&] { Click(peer, Shown(button)); });
        Run(settle);
    }

    void Enter(TestPeer& peer, std::string_view field, const std::string& text) {
        // The click gives the field the focus that typing needs, so both are done in one step on
        // the same device.
        peer.Do([&] {
            Click(peer, Shown<InputField>(field));
            Type(peer, text);
        });
    }

    void CreateRoom(TestPeer& peer, const std::string& room, bool unlisted = false) {
        Press(peer, "CreateRoom");
        Enter(peer, "RoomName", room);
        // The toggle is clicked, not set, so this relies on the panel opening with it switched
        // off.
        if (unlisted)
            peer.Do([&] { Click(peer, Shown<Toggle>("Private")); });
        Press(peer, "Create");
    }

    /// Through the lobby's dropdown, by the region's name as the player reads it.
    void ChooseRegion(TestPeer& peer, std::string_view shownName) {
        // The click on the dropdown must come first, as the options are looked up among the live
        // labels. A label with the right text but no button above it is passed over. The return
        // leaves the loop after the click, so reaching the end means that no option matched.
        peer.Do([&] {
            Click(peer, Shown<Dropdown>("Region"));
            for (Label* label : World().FindAll<Label>())
                if (label->Text() == shownName && label->IsLive() && label->Object().GetInParents<Button>())
                    return Click(peer, *label->Object().GetInParents<Button>());
            ADD_FAILURE() << "no option " << shownName;
        });
        // Time for the device to move to the region and receive its list, which callers read
        // straight afterwards.
        Run(2);
    }

    void JoinByName(TestPeer& peer, const std::string& room) {
        Enter(peer, "JoinName", room);
        Press(peer, "Join");
    }

    /// Ann has made "Night shift", and Bo has joined it by its name.
    std::pair<TestPeer&, TestPeer&> TwoInARoom() {
        TestPeer& ann = Arrive("Ann Vesey");
        CreateRoom(ann, "Night shift");
        TestPeer& bo = Arrive("Bo Tanner");
        JoinByName(bo, "Night shift");
        EXPECT_TRUE(SeeEachOther({&ann, &bo}));
        return {ann, bo};
    }

    /// Everyone in the room sees everyone.
    bool SeeEachOther(const std::vector<TestPeer*>& crew) {
        // Compares the number of name rows with the size of the crew, not the names themselves.
        // The crew must therefore be everyone in the room: with two given, each of the two must
        // show exactly two rows.
        return RunUntil([&] {
            return std::ranges::all_of(crew, [&](TestPeer* peer) {
                return peer->Do([&] { return TextsInRows("PlayerRow", "Name").size() == crew.size(); });
            });
        });
    }

    // Hand the arguments of AtMenu over to Equip, and keep their last values until the next
    // arrival.
    std::string nextName;
    int nextXp = 0;
};

TEST_F(LobbyTest, TwoPlayersMeetInARoomAndTheForemanTakesEveryoneToTheLab) {
    TestPeer& ann = Arrive("Ann Vesey");
    // The create panel, the region list and the room reach the lobby through its instance.
    ASSERT_TRUE(ann.Do([] { return RoomManager::instance() != nullptr; }));
    EXPECT_EQ(ann.Do([] { return RoomManager::instance()->CurrentRegion(); }), "eu");
    CreateRoom(ann, "Night shift");
    ASSERT_TRUE(ann.Do([] { return IsShown("Room"); }));
    ann.Do([] {
        EXPECT_EQ(Shown<Label>("RoomName").Text(), "Night shift");
        // Alone, the foreman sees the start but cannot press it.
        EXPECT_TRUE(Shown("Start").Object().IsActive());
        EXPECT_FALSE(Shown("Start").IsInteractable());
    });

    // Some way up the career, so that the two ranks differ.
    TestPeer& bo = Arrive("Bo Tanner", 400);
    bo.Do([] {
        EXPECT_THAT(TextsInRows("RoomRow", "RoomName"), ElementsAre("Night shift"));
        EXPECT_THAT(TextsInRows("RoomRow", "Creator"), ElementsAre("Ann Vesey"));
        EXPECT_THAT(TextsInRows("RoomRow", "Region"), ElementsAre("Europe (Amsterdam)"));
        EXPECT_THAT(TextsInRows("RoomRow", "Players"), ElementsAre("1/4"));
        EXPECT_THAT(TextsInRows("RoomRow", "Status"), ElementsAre(Translate("Open")));
    });
    JoinByName(bo, "Night shift");
    ASSERT_TRUE(SeeEachOther({&ann, &bo}));
    // In the order of joining, each as their own career has it.
    const auto progress = [](TestPeer& peer) {
        // Reads both columns in one visit to the device, so levels and ranks belong to the same
        // moment.
        return peer.Do(
            [] { return std::pair(TextsInRows("PlayerRow", "Level"), TextsInRows("PlayerRow", "Rank")); });
    };
    for (TestPeer* peer : {&ann, &bo})
        peer->Do([] {
            EXPECT_THAT(TextsInRows("PlayerRow", "Name"), ElementsAre("Ann Vesey", "Bo Tanner"));
            EXPECT_EQ(Shown<Label>("Region").Text(), "Europe (Amsterdam)");
        });
    // Equality between the devices shows that each player's own progress reached the other. The
    // differences below are needed too, as two equal rows could hide a device that shows its own
    // career twice.
    EXPECT_EQ(progress(ann), progress(bo));
    const auto [levels, ranks] = progress(ann);
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_NE(levels[0], levels[1]);
    EXPECT_NE(ranks[0], ranks[1]);
    bo.Do([] {
        EXPECT_FALSE(IsShown("Start"));
        EXPECT_TRUE(IsShown("Waiting"));
    });
    // The button does not follow the second player at once, so it is polled, for at most 1.5 s.
    ASSERT_TRUE(RunUntil([&] { return ann.Do([] { return Shown("Start").IsInteractable(); }); }, 1.5));

    Press(ann, "Start", 0);
    ASSERT_TRUE(RunUntil([&] {
        // Goes through every peer of the fixture and not a chosen list, so the shift counts as
        // begun once the last device has the gameplay scene.
        return std::ranges::all_of(peers, [](const auto& peer) {
            return peer->Do([] { return Scenes().ActiveIndex() == kGameplaySceneIndex; });
        });
    }));
    // Having the scene loaded is not the end of the start: the session property is set apart from
    // it and has to reach both devices, hence a second wait.
    for (TestPeer* peer : {&ann, &bo})
        EXPECT_TRUE(RunUntil([&] {
            return peer->Do([] {
                const NetworkRunner* runner = NetworkRunner::instance();
                return runner && runner->Session() &&
                       runner->Session()->Property("GameStartState") == "Started";
            });
        })) << "the room still says it is starting";
}

TEST_F(LobbyTest, EscapeClosesTheNewRoomAndTheKeysOfTheMenuUnderACrewRoomLeaveItOpen) {
    TestPeer& ann = Arrive("Ann Vesey");
    // Escape closes the new room's panel, and leaves the lobby open under it.
    Press(ann, "CreateRoom");
    // The key is sent within the peer's own step, and the second that follows lets the panel close
    // before it is looked for.
    ann.Do([&] { PressKey(ann, Key::Escape); });
    Run(1);
    ann.Do([] {
        EXPECT_FALSE(IsShown("Create"));
        EXPECT_TRUE(IsShown("Rooms"));
    });
    CreateRoom(ann, "Night shift");
    ASSERT_TRUE(ann.Do([] { return IsShown("Room"); }));
    // Enter is the menu's start of a shift alone, and Escape closes the lobby; the room covers both.
    for (const Key key : {Key::Enter, Key::Escape}) {
        ann.Do([&] { PressKey(ann, key); });
        // Long enough for a wrongly started shift or a closing lobby to show, since an immediate
        // check would pass before either had happened.
        Run(3);
        ann.Do([&] {
            EXPECT_EQ(Scenes().ActiveName(), "Menu") << KeyCaption(key);
            EXPECT_TRUE(IsShown("Room")) << KeyCaption(key);
        });
    }
    // A fresh visitor asks the server. The room being listed proves that it still exists there,
    // not merely that its panel is still drawn on the first device.
    TestPeer& bo = Arrive("Bo Tanner");
    bo.Do([] { EXPECT_THAT(TextsInRows("RoomRow", "RoomName"), ElementsAre("Night shift")); });
}

TEST_F(LobbyTest, ANameInUseAndAMissingRoomAreRefusedWithAToast) {
    TestPeer& ann = Arrive("Ann Vesey");
    // Unlisted, yet its name stays taken: the second player cannot see the room and is still
    // refused the same name.
    CreateRoom(ann, "Night shift", true);
    TestPeer& bo = Arrive("Bo Tanner");
    bo.Do([] { EXPECT_TRUE(TextsInRows("RoomRow", "RoomName").empty()) << "an unlisted room is listed"; });

    CreateRoom(bo, "Night shift");
    bo.Do([&] {
        EXPECT_TRUE(bo.TakeError("A room of that name already exists."));
        EXPECT_EQ(Toast(), "A room of that name already exists.");
        EXPECT_FALSE(IsShown("Room"));
        // The panel is checked through the creator's own member, so a refusal must close the form
        // as well as keep the room from opening.
        EXPECT_FALSE(World().Find<RoomCreator>()->createRoomPanel->IsActive());
    });

    JoinByName(bo, "Day shift");
    // Two errors are logged for one attempt, one naming the room and one in words for the player.
    // The toast carries the latter.
    bo.Do([&] {
        EXPECT_TRUE(bo.TakeError("Failed to join room 'Day shift'"));
        EXPECT_TRUE(bo.TakeError("Unable to join the room right now. Please try again."));
        EXPECT_EQ(Toast(), "Unable to join the room right now. Please try again.");
        EXPECT_FALSE(IsShown("Room"));
    });

    // The unlisted room is there for whoever knows its name.
    JoinByName(bo, "Night shift");
    EXPECT_TRUE(SeeEachOther({&ann, &bo}));
}

TEST_F(LobbyTest, LosingTheServerInTheGameReturnsToTheMenuWithWhatWasEarned) {
    auto [ann, bo] = TwoInARoom();
    ASSERT_TRUE(RunUntil([&] { return ann.Do([] { return Shown("Start").IsInteractable(); }); }, 1.5));
    Press(ann, "Start", 0);
    ASSERT_TRUE(
        RunUntil([&] { return bo.Do([] { return Scenes().ActiveIndex() == kGameplaySceneIndex; }); }));
    // Lets the gameplay scene run for a while, so the reward is given in a shift that is under
    // way.
    Run(2);
    // The balance is taken after the reward, so the final comparison covers whatever the player
    // had before plus the 40.
    const int silver = bo.Do([] {
        CurrencyManager::instance()->RewardCurrency(kSilver, 40, "test");
        return CurrencyManager::instance()->GetSilverCurrency();
    });

    // Cuts only this player's line. Nothing tells the game of it, so the return to the menu can
    // start no sooner than the silence is noticed.
    bo.line->isCut = true;
    ASSERT_TRUE(RunUntil([&] { return bo.Do([] { return Scenes().ActiveName() == "Menu"; }); },
                         protocol::kSilenceLimit + 10));
    Run(1);
    bo.Do([&] {
        EXPECT_EQ(Toast(), Translate("connectionfailed"));
        // Memory and preferences are compared apart: the first shows what the menu will display,
        // the second what would outlast the program.
        EXPECT_EQ(CurrencyManager::instance()->GetSilverCurrency(), silver);
        EXPECT_EQ(Prefs().GetInt(kSilver), silver);
    });
}

TEST_F(LobbyTest, EachRegionListsItsOwnRoomsAndLeavingARoomGoesBackToTheChosenOne) {
    // Fifty milliseconds each way, which the lobby shows as the round trip.
    conditions.delay = 0.05;
    TestPeer& ann = Arrive("Ann Vesey");
    const auto ping = [&ann] {
        return ann.Do([] {
            // Stays at -1 when the label does not begin with a number followed by the unit, so
            // waiting for a value above 0 also waits for the first measurement.
            int shown = -1;
            std::sscanf(Shown<Label>("Ping").Text().c_str(), "%d ms", &shown);
            return shown;
        });
    };
    ASSERT_TRUE(RunUntil([&] { return ping() > 0; }, 5));
    // Twice 50 ms gives the lower bound of 100. The further 50 ms leave room for the time that
    // frames add on the way.
    EXPECT_GE(ping(), 100);
    EXPECT_LE(ping(), 150);
    ChooseRegion(ann, "Japan (Tokyo)");
    ann.Do([] {
        EXPECT_EQ(RoomManager::instance()->CurrentRegion(), "jp");
        EXPECT_EQ(Shown<Dropdown>("Region").Value(), 5);
        // What is stored is the region's short code, not the name that the dropdown shows.
        EXPECT_EQ(Prefs().GetString(std::string(RoomManager::kRegionPrefKey)), "jp");
    });
    CreateRoom(ann, "Night shift");

    TestPeer& bo = Arrive("Bo Tanner");
    bo.Do([] { EXPECT_TRUE(TextsInRows("RoomRow", "RoomName").empty()) << "a room of another region"; });
    ChooseRegion(bo, "Japan (Tokyo)");
    // Kept to compare identity later: a new connection would bring another runner, even if the
    // list on the screen looked the same.
    const NetworkRunner* inJapan = bo.Do([] { return NetworkRunner::instance(); });
    bo.Do([] {
        EXPECT_THAT(TextsInRows("RoomRow", "RoomName"), ElementsAre("Night shift"));
        EXPECT_THAT(TextsInRows("RoomRow", "Region"), ElementsAre("Japan (Tokyo)"));
    });
    // The region already joined: no new connection.
    ChooseRegion(bo, "Japan (Tokyo)");
    EXPECT_EQ(bo.Do([] { return NetworkRunner::instance(); }), inJapan);

    Press(ann, "Leave", 0);
    // Both must be gone. The room disappearing alone could be caught halfway, while the device is
    // still reconnecting to the region's lobby.
    ASSERT_TRUE(RunUntil([&] { return ann.Do([] { return !IsShown("Room") && !IsShown("Connecting"); }); }));
    ann.Do([] {
        EXPECT_TRUE(IsShown("Rooms"));
        EXPECT_EQ(RoomManager::instance()->CurrentRegion(), "jp");
        // The runner is there but in no room, so leaving ends in a connected lobby and not in a
        // closed connection.
        EXPECT_FALSE(NetworkRunner::instance()->IsInRoom());
    });
    // Nobody is left in it, so it is gone for everyone.
    EXPECT_TRUE(RunUntil([&] {
        return std::ranges::all_of(peers, [](const auto& peer) {
            return peer->Do([] { return TextsInRows("RoomRow", "RoomName").empty(); });
        });
    }));
}

TEST_F(LobbyTest, ALineLostInTheRoomComesBackToTheLobbyWithAToast) {
    auto [ann, bo] = TwoInARoom();

    bo.line->isCut = true;
    const std::string lost = "Connection lost. Returning to the lobby.";
    // Compares the beginning alone, so the toast may go on after this sentence.
    ASSERT_TRUE(RunUntil([&] { return bo.Do([&] { return Toast().starts_with(lost); }); },
                         protocol::kSilenceLimit + 10));
    // The line is back before the lobby asks again.
    bo.line->isCut = false;
    bo.Do([&] {
        EXPECT_TRUE(bo.TakeError(lost));
        EXPECT_FALSE(IsShown("Room"));
    });
    // The list must come back by itself, as no button is pressed after the line is restored. An
    // exact match of the whole list also excludes a doubled row.
    EXPECT_TRUE(RunUntil([&] {
        return bo.Do(
            [] { return TextsInRows("RoomRow", "RoomName") == std::vector<std::string>{"Night shift"}; });
    }));
    bo.Do([] {
        EXPECT_FALSE(IsShown("Connecting"));
        // The count falls from two to one, so the server has freed the lost player's place and not
        // kept it for a return.
        EXPECT_THAT(TextsInRows("RoomRow", "Players"), ElementsAre("1/4"));
    });
    ann.Do([] { EXPECT_THAT(TextsInRows("PlayerRow", "Name"), ElementsAre("Ann Vesey")); });
}

TEST_F(LobbyTest, ALobbyThatCouldNotConnectShowsTheRoomsOnceItCan) {
    TestPeer& ann = Arrive("Ann Vesey");
    CreateRoom(ann, "Night shift");

    // Stops at the menu, unlike Arrive, so that the line can be cut before the lobby makes its
    // first attempt.
    TestPeer& bo = AtMenu("Bo Tanner");
    bo.line->isCut = true;
    OpenLobby(bo);
    bo.Do([&] {
        EXPECT_TRUE(bo.TakeError("RoomManager.OnConnectFailed"));
        EXPECT_TRUE(bo.TakeError("Failed to join session lobby"));
        EXPECT_TRUE(bo.TakeError("Unable to refresh rooms right now."));
        EXPECT_FALSE(IsShown("Rooms"));
    });

    // Closed and opened again once the line is back.
    bo.line->isCut = false;
    bo.Do([&] { PressKey(bo, Key::Escape); });
    // Covers the lobby's closing before it is opened again; the check that follows makes sure the
    // second opening is a real one.
    Run(4);
    bo.Do([] { EXPECT_FALSE(IsShown("Lobby")); });
    OpenLobby(bo);
    bo.Do([] {
        EXPECT_TRUE(IsShown("Rooms"));
        EXPECT_THAT(TextsInRows("RoomRow", "RoomName"), ElementsAre("Night shift"));
    });
}

TEST_F(LobbyTest, AFullServerIsShownAsFullAndNotAsALostLine) {
    TestPeer& bo = AtMenu("Bo Tanner");
    // Has to be set before the lobby is opened, as the refusal answers the attempt to connect.
    bo.line->refusal = ShutdownReason::ServerBusy;
    OpenLobby(bo);
    const std::string full = "The server is full just now. Try again in a minute.";
    bo.Do([&] {
        // The wording is the point here. The same two connection errors are logged as for a cut
        // line, and the toast alone tells the player that waiting will help.
        EXPECT_EQ(Toast(), full);
        EXPECT_TRUE(bo.TakeError(full));
        EXPECT_TRUE(bo.TakeError("RoomManager.OnConnectFailed"));
        EXPECT_TRUE(bo.TakeError("Failed to join session lobby"));
    });
}

} // namespace
} // namespace drennholt
