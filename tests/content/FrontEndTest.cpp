/*
 * Drives the built game on a simulated device from its first scene, with clicks, typing and a
 * clock the test moves by hand, and checks what the front end shows and stores. A test sets up
 * preferences, fakes or services first and then calls Launch, because the start reads them. Reach
 * waits for a scene, Press works its buttons, and Find and Named fetch what is to be examined.
 * Restart begins the game again on the same profile, which is how the tests see what was really
 * saved. Saving a valid name before Launch skips the name page.
 */
#include "content/Scenes.h"
#include "engine/render/Display.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/menu/DisplaySettings.h"
#include "game/menu/KeepOne.h"
#include "game/menu/LobbyHintPopUp.h"
#include "game/menu/OutsideLinks.h"
#include "game/menu/QualityDropdown.h"
#include "game/player/FirstPersonController.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "game/store/SkinManagerMenu.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/support/CloudDevice.h"
#include "platform/cloud/support/LocalCloud.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"
#include "support/FakeOperatingSystem.h"
#include "support/Gestures.h"

namespace drennholt {
namespace {

/// From the first scene, as the game starts, with hands on the screen.
class FrontEndTest : public DeviceTest {
protected:
    // The handler is connected before the load, so that the first scene is recorded in visited
    // too.
    void Launch() {
        AddScenes(Scenes());
        Scenes().loaded.Connect(&*device, [this](const std::string& scene) { visited.push_back(scene); });
        Scenes().Load(0);
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test's next step
    // still runs. If the scene is already active, the wait ends at once and what remains is the
    // 1.2 seconds for the fades.
    void Reach(std::string_view scene, double timeout = 15) {
        ASSERT_TRUE(device->RunUntil([&] { return Scenes().ActiveName() == scene; }, timeout))
            << "still in " << Scenes().ActiveName();
        device->Run(1.2); // for whatever fades in
    }

    /// The live control of that name, which must be shown.
    template <class Widget = Button>
    static Widget& Find(std::string_view name) {
        // Takes the first live widget of that name. A hidden one with the same name is passed
        // over, so pages may reuse names such as "Continue" or "Text".
        for (Widget* widget : World().FindAll<Widget>())
            if (widget->Object().name == name && widget->IsLive())
                return *widget;
        ADD_FAILURE() << "no " << name << " is shown";
        // There is no widget to return a reference to, so the exception ends the test here, after
        // the failure has been recorded with the name.
        throw std::runtime_error("missing widget");
    }

    /// Shown or not.
    static SceneObject& Named(std::string_view name) {
        // Searches through AnchoredRect, so it finds user interface objects and not, for example,
        // a camera. Inactive ones are included because tests use it to check that something is
        // hidden, which Find would report as a failure.
        for (AnchoredRect* rect : World().FindAll<AnchoredRect>(Inactive::Include))
            if (rect->Object().name == name)
                return rect->Object();
        throw std::runtime_error(fmt::format("nothing is named {}", name));
    }

    /// Clicks, and lets the page or panel move on.
    void Press(std::string_view name, double settle = 1.2) {
        // Find looks for a Button here, so a clickable label needs a Click of its own. Tests pass
        // a settle of 0 when they want to act on, or wait for, what comes straight after the
        // click.
        Click(*device, Find(name));
        device->Run(settle);
    }

    // Expects the name page at its first card. Three presses lead to the form, with a longer
    // settle than usual for the change of card. The name is typed but not signed, so the caller
    // decides how to accept it.
    void ChooseName(const std::string& name) {
        for (int page = 0; page < 3; ++page)
            Press("Continue", 2.2);
        // The field has the keyboard without a click.
        Type(*device, name);
    }

    // The names of the scenes loaded, in order. It belongs to the fixture and not to the device,
    // so it keeps its entries over a Restart.
    std::vector<std::string> visited;
};

TEST_F(FrontEndTest, AFirstStartAsksForANameAndASecondGoesStraightToTheMenu) {
    Launch();
    Reach("NameCreator");
    ChooseName("<b>Zo");
    // Markup never reaches the field, and three letters are not a name.
    EXPECT_EQ(Find<InputField>("Field").Text(), "Zo");
    // Named and not Find, since the button is expected to be hidden while the text is too short.
    EXPECT_FALSE(Named("Accept").IsActive());
    // Typing goes on after "Zo", so the field ends with "Zoë Marlowe". The ë and the space check
    // that a name may hold more than plain ASCII letters.
    Type(*device, "ë Marlowe");
    // Enter in the field signs, as the button would.
    PressKey(*device, Key::Enter);
    // The menu comes out of the black in which the name page ended.
    ASSERT_TRUE(device->RunUntil([] { return Scenes().ActiveName() == "Menu"; }));
    // Looked at in the very frame in which the menu became active, before the cover has had time
    // to fade.
    EXPECT_GT(Named("Cover").Get<CanvasGroup>()->alpha, 0.9f);
    // The menu is already active, so this call serves for its 1.2 seconds, in which the cover
    // fades from nearly 1 to 0.
    Reach("Menu");
    EXPECT_EQ(Named("Cover").Get<CanvasGroup>()->alpha, 0);
    EXPECT_EQ(Prefs().GetString(kPlayerNamePrefKey), "Zoë Marlowe");
    EXPECT_EQ(Find<Label>("Name").Text(), "Zoë Marlowe");

    // The profile stays, so the second start finds the name and skips the name page.
    Restart();
    // Without this the list would still begin with the scenes of the first start.
    visited.clear();
    Launch();
    Reach("Menu");
    EXPECT_THAT(visited, testing::ElementsAre("Splash", "Menu"));
    // One for each of the two launches on this profile.
    EXPECT_EQ(Prefs().GetInt(kTimesPlayedPrefKey), 2);
}

TEST_F(FrontEndTest, AProfileWithANameFarLongerThanAnyIsAskedForOne) {
    // 20 << 20 is 20,971,520 characters. The flag for a chosen name is set as well, so the test
    // shows that the flag alone does not get such a name past the check.
    Prefs().SetString(kPlayerNamePrefKey, std::string(20 << 20, 'a'));
    Prefs().SetInt(kChosenNamePrefKey, 1);
    Launch();
    Reach("NameCreator");
    // The stored text is refused here too, and the caller's fallback comes back in its place.
    EXPECT_EQ(PlayerNameValidator::GetSavedDisplayName("Player"), "Player");
}

/// The radio card says what comes next: a question where the system asks one, and otherwise that the
/// microphone is simply used, and how to mute it.
TEST_F(FrontEndTest, TheRadioCardTellsOfTheSystemsQuestionOnlyWhereOneComes) {
    // Starts the game and turns one card on. No name is signed, so a second start on the same
    // profile comes to the name page again, and the lambda can be used twice.
    const auto radioCard = [this] {
        Launch();
        Reach("NameCreator");
        Press("Continue", 2.2);
        return Find<Label>("Text").Text();
    };
    EXPECT_EQ(radioCard(),
              "Colleagues hear you through your microphone when you are close to them. The Company "
              "uses it whenever one is plugged in; press M to mute it.");

    Restart();
    // Installed after the restart and before the launch inside radioCard, so the new start already
    // finds the permission refused when the card is written.
    FakeOperatingSystem::Install().refused.insert(kMicrophonePermission);
    EXPECT_THAT(radioCard(), testing::EndsWith("Your device will ask whether the Company may use it."));
}

TEST_F(FrontEndTest, WhatIsTypedWhileTheNamePageFadesInIsKept) {
    Launch();
    Reach("NameCreator");
    // Two of the three cards at the usual pace. The third press follows with no settle, so that
    // the form is caught during its fade.
    for (int page = 0; page < 2; ++page)
        Press("Continue", 2.2);
    // A quick typist begins as soon as the form shows through, before it has fully faded in.
    Press("Continue", 0);
    const CanvasGroup& form = *Named("Name").Get<CanvasGroup>();
    ASSERT_TRUE(device->RunUntil([&] { return form.alpha > 0.3f; }));
    // Makes sure the fade is still running. With the form fully shown, the typing below would
    // prove nothing about early keys.
    ASSERT_LT(form.alpha, 1);
    Type(*device, "Marlow");
    PressKey(*device, Key::Enter);
    // If a key had been lost or the name refused, the scene would not change, and the message then
    // shows what the field did receive.
    ASSERT_TRUE(device->RunUntil([] { return Scenes().ActiveName() == "Menu"; }))
        << "the field holds \"" << Find<InputField>("Field").Text() << "\"";
    EXPECT_EQ(Prefs().GetString(kPlayerNamePrefKey), "Marlow");
}

TEST_F(FrontEndTest, ANameSignedTwiceStillLeadsToTheFirstShift) {
    Launch();
    Reach("NameCreator");
    ChooseName("Marlow");
    // Enter, and at once a click on the button, on a machine so slow that both fades end in one frame.
    Controls().Feed(MouseEvent{ScreenCenter(Find("Accept")), {1, 0}});
    Controls().Feed(KeyEvent{Key::MouseLeft, true});
    Play(*device, KeyEvent{Key::Enter, true});
    Controls().Feed(KeyEvent{Key::MouseLeft, false});
    Play(*device, KeyEvent{Key::Enter, false});
    // Steps of the longest frame the clock allows, so that a fade can begin and end within very
    // few frames.
    device->Run(3, Clock::kLongestFrame);
    Reach("Menu");
    // No settle, as the loop below waits for the player to appear, which marks that the shift has
    // begun.
    Press("SinglePlayer", 0);
    ASSERT_TRUE(device->RunUntil([] { return !World().FindAll<FirstPersonController>().empty(); }))
        << "still in " << Scenes().ActiveName();
    // Each scene stands here once. Had both signatures loaded the next scene, "Menu" would appear
    // twice.
    EXPECT_THAT(visited, testing::ElementsAre("Splash", "NameCreator", "Menu", "Gameplay"));
}

TEST_F(FrontEndTest, ASettingChosenInTheMenuHoldsFromTheNextStart) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    // The rate before anything is chosen, so that the 60 below must come from the click.
    EXPECT_EQ(Service<Display>().targetFrameRate, 30);
    Press("Settings");
    Click(*device, *Find<Dropdown>("Choice").Object().GetInParents<Dropdown>());
    // The options have no names to search for, so the row is found by its text. Asking for a live
    // label inside a Button leaves out the same words where they cannot be clicked.
    for (Label* label : World().FindAll<Label>())
        if (label->Text() == "60 FPS" && label->IsLive() && label->Object().GetInParents<Button>())
            Click(*device, *label->Object().GetInParents<Button>());
    EXPECT_EQ(Service<Display>().targetFrameRate, 60);
    device->Run(2); // the save

    // A damaged quality falls back to Low.
    Prefs().SetInt("SelectedQuality", 7);
    // Puts the damaged value into the stored preferences before the game is closed.
    Prefs().Save();
    Restart();
    Launch();
    // Two frames and no Reach, because the start itself has to apply both settings. The 60 was
    // chosen in the run before, and the quality is the damaged 7.
    device->RunFrames(2);
    EXPECT_EQ(Service<Display>().targetFrameRate, 60) << "applied before the menu";
    EXPECT_EQ(Service<Display>().quality, Quality::Low);
}

TEST_F(FrontEndTest, TheLobbyWaitsForTheTutorialAndASinglePlayerStartReachesTheLab) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    // The tutorial preference is not set in this profile, which keeps the skins closed as well as
    // the lobby.
    EXPECT_FALSE(Find("Skins").IsInteractable());
    // The button can be pressed all the same. It answers with a notice and leaves the lobby
    // hidden.
    Press("Multiplayer");
    EXPECT_FALSE(Named("Lobby").IsActive());
    EXPECT_EQ(MenuNotificationSystem::Instance()->notificationText->Text(),
              "Finish your first shift before you join a crew.");

    Press("SinglePlayer", 0);
    ASSERT_TRUE(device->RunUntil([] { return !World().FindAll<FirstPersonController>().empty(); }));
    EXPECT_EQ(Scenes().ActiveIndex(), kGameplaySceneIndex);
}

TEST_F(FrontEndTest, AfterTheTutorialTheLobbyOpens) {
    PlayerNameValidator::SaveValidName("Rook");
    // Stands for a finished first shift, and has to be there before the menu is built.
    Prefs().SetInt(kTutorialPrefKey, 1);
    Launch();
    Reach("Menu");
    Press("Multiplayer");
    EXPECT_TRUE(Named("Lobby").IsActive());
    // Its hint has faded in, and is spent.
    EXPECT_EQ(Named("LobbyHint").Get<CanvasGroup>()->alpha, 1);
    // The hint's own record, so it counts as shown from now on.
    EXPECT_EQ(Prefs().GetInt("PopUpLobbyHint"), 1);
    // No text in the lobby is cut off by its frame.
    EXPECT_TRUE(ClippedTexts().empty());
    // This device has no way to a server, and the lobby says so.
    EXPECT_TRUE(device->TakeError("Failed to join session lobby: ServerUnreachable"));
    EXPECT_TRUE(device->TakeError("Unable to refresh rooms right now."));
    EXPECT_EQ(MenuNotificationSystem::Instance()->notificationText->Text(),
              "Unable to refresh rooms right now.");
}

TEST_F(FrontEndTest, TheSkinTilesReadAsTheDetailDoesInThePlayersLanguage) {
    PlayerNameValidator::SaveValidName("Rook");
    Prefs().SetInt(kTutorialPrefKey, 1);
    Launch();
    Reach("Menu");
    // Reads the label inside the tile whose object is named after the skin's code. The code stays
    // the same in all languages, so the lookup still works after a change of language.
    const auto tile = [](std::string_view code) {
        return Find(code).Object().GetInChildren<Label>()->Text();
    };
    // A longer settle than usual, because the page slides in after the camera has moved.
    Press("Skins", 2.5);
    // English has no terms of its own for them, and reads the names as written.
    EXPECT_EQ(tile("GIRL"), "Hunter Girl");
    EXPECT_EQ(tile("BANANA"), "Banana");

    // The language changes while the shop is open, so the tiles that are already shown have to be
    // rewritten.
    Service<Localisation>().SetLanguage("es");
    device->RunFrames();
    // Selects the skin, so that the detail shows it and can be compared with the tile.
    Press("GIRL");
    EXPECT_EQ(tile("GIRL"), "Cazadora");
    EXPECT_EQ(World().FindAll<SkinManagerMenu>().front()->itemName->Text(), "Cazadora");
    EXPECT_EQ(tile("BANANA"), "Plátano");
    Service<Localisation>().SetLanguage("tr");
    device->RunFrames();
    EXPECT_EQ(tile("GIRL"), "Avcı kız");
}

TEST_F(FrontEndTest, ThePcEditionLinksToItsStorePage) {
    // Kept by reference, since the list of opened addresses is read after the click.
    FakeOperatingSystem& system = FakeOperatingSystem::Install();
    Service<OutsideLinks>().steam = "https://example.com/drennholt";
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    Press("PcEdition");
    // The link is a Label and not a Button, so Press would not find it.
    Click(*device, Find<Label>("Link"));
    EXPECT_THAT(system.opened, testing::ElementsAre("https://example.com/drennholt"));
}

TEST_F(FrontEndTest, BackInTheMenuAfterAReminderThePlayerIsPaidAndTold) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    // The clock moves on while the focus is away, so the return finds 25 hours gone, one more than
    // a day. The profile is new, and the 200 silver is therefore the whole balance.
    device->SetFocused(false);
    Time().SetUtcNow(Time().UtcNow() + 25 * kTicksPerHour);
    device->SetFocused(true);
    device->Run(1.2);
    EXPECT_EQ(CurrencyManager::instance()->GetSilverCurrency(), 200);
    EXPECT_THAT(MenuNotificationSystem::Instance()->notificationText->Text(),
                testing::HasSubstr("200 silver"));
}

TEST_F(FrontEndTest, ARewardPaidDuringTheSplashIsToldInTheMenu) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    // Closed with the focus, as a desktop does, and started again from the reminder a day later.
    Restart(25 * kTicksPerHour);
    Launch();
    // Polled from the first frame, when the manager may not exist yet, so the instance is tested
    // before it is asked for the balance.
    ASSERT_TRUE(device->RunUntil(
        [] { return CurrencyManager::instance() && CurrencyManager::instance()->GetSilverCurrency() == 200; },
        5));
    // Shows that the money came before the menu and its notice were there. The notice checked
    // below must have waited for them.
    EXPECT_EQ(Scenes().ActiveName(), "Splash");
    Reach("Menu");
    EXPECT_THAT(MenuNotificationSystem::Instance()->notificationText->Text(),
                testing::HasSubstr("200 silver"));
}

TEST_F(FrontEndTest, SavesThatFailAreToldOnceWhileTheyLast) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    const SceneObject& toast = *MenuNotificationSystem::Instance()->notificationPanel;
    // Makes the next save fail or succeed, and then causes one. Whatever stands at the path is
    // cleared first, be it the file or the directory of an earlier call. The reward of 10 silver
    // gives the game something to save, and two seconds are enough for the attempt.
    const auto failSaves = [&](bool fail) {
        remove_all(profile / "preferences.json");
        if (fail)
            create_directory(profile / "preferences.json"); // which no file can replace
        CurrencyManager::instance()->RewardCurrency(kSilver, 10, "gameplay");
        device->Run(2);
    };

    failSaves(true);
    EXPECT_TRUE(device->TakeError("could not be saved"));
    EXPECT_TRUE(toast.IsActive());
    EXPECT_EQ(MenuNotificationSystem::Instance()->notificationText->Text(), Translate("SaveFailed"));
    // Long enough for the notice to go away, so that a second one could be told from the first.
    device->Run(5);
    ASSERT_FALSE(toast.IsActive());

    // The game keeps trying, and says no more.
    failSaves(true);
    EXPECT_TRUE(device->TakeError("could not be saved"));
    EXPECT_FALSE(toast.IsActive());

    // A save that succeeds ends the spell of failures without any notice.
    failSaves(false);
    EXPECT_FALSE(toast.IsActive());
    // Three calls at 10 silver each make 30. The two rewards whose saves failed were kept in
    // memory and reach the file with the third.
    EXPECT_THAT(ReadFile(profile / "preferences.json").value_or(""), testing::HasSubstr("\"silver\": 30"));
    // The success in between makes this a new failure, which is told again.
    failSaves(true);
    EXPECT_TRUE(device->TakeError("could not be saved"));
    EXPECT_TRUE(toast.IsActive());
    remove(profile / "preferences.json"); // for the save at quitting
}

TEST_F(FrontEndTest, SavesThatFailDuringARunAreToldOnceByTheHud) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    Press("SinglePlayer", 0);
    ASSERT_TRUE(device->RunUntil([] { return !World().FindAll<FirstPersonController>().empty(); }));
    device->Run(2);
    // Takes all the waiting errors of this kind and not just the first. Otherwise one left from
    // the first failure could pass for the second below.
    const auto takeErrors = [&] {
        bool any = false;
        while (device->TakeError("could not be saved"))
            any = true;
        return any;
    };

    remove_all(profile / "preferences.json");
    // A directory in the place of the file makes the saves fail from here on.
    create_directory(profile / "preferences.json");
    CurrencyManager::instance()->RewardCurrency(kSilver, 10, "gameplay");
    device->Run(2);
    EXPECT_TRUE(takeErrors());
    EXPECT_TRUE(Named("SaveFailed").IsActive());
    // The notice on the HUD has gone by now. The second reward fails to save as well, which is
    // seen in the errors, but the notice stays hidden.
    device->Run(7);
    EXPECT_FALSE(Named("SaveFailed").IsActive());
    CurrencyManager::instance()->RewardCurrency(kSilver, 10, "gameplay");
    device->Run(2);
    EXPECT_TRUE(takeErrors());
    EXPECT_FALSE(Named("SaveFailed").IsActive());
    remove(profile / "preferences.json");
}

TEST_F(FrontEndTest, TheMenuShowsTheNameThatAnotherDeviceChose) {
    LocalCloud cloud;
    // Provided before the launch, so that the game uses this line to the cloud from its start.
    device->Provide<CloudAccess>(std::make_shared<LocalCloudLine>(cloud));
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    EXPECT_EQ(Find<Label>("Name").Text(), "Rook");

    CloudDevice other;
    // The same account file makes the second device belong to the same player. It has to be in
    // place before that device starts.
    copy_file(profile / "account", other.profile / "account");
    other.Start(std::make_shared<LocalCloudLine>(cloud));
    ASSERT_TRUE(other.Sync());
    // Do runs this on the other device, so Cloud() is that device's and not the one of the game
    // under test. The second Sync sends the name up.
    other->Do([] { Cloud().Set("playerNickname", std::string("Marlowe")); });
    ASSERT_TRUE(other.Sync());

    // The next change on this device synchronises, and brings the name with it.
    CurrencyManager::instance()->RewardCurrency(kSilver, 10, "gameplay");
    device->Run(4);
    // The name reached the preferences, and the label followed while the menu stayed open.
    EXPECT_EQ(Prefs().GetString(kPlayerNamePrefKey), "Marlowe");
    EXPECT_EQ(Find<Label>("Name").Text(), "Marlowe");
    Stop(); // while the cloud is still there
}

TEST_F(FrontEndTest, TheMenuComesUpOutOfTheBlackAndTheFadedCoverGoesAwayLater) {
    PlayerNameValidator::SaveValidName("Rook");
    double menuAt = 0;
    // A second handler next to the one in Launch, connected first so that it notes the moment at
    // which the menu is loaded. The cover's time is counted from there.
    Scenes().loaded.Connect(&*device, [&](const std::string& scene) {
        if (scene == "Menu")
            menuAt = Time().Now();
    });
    Launch();
    Reach("Menu");
    SceneObject& cover = Named("Cover");
    ASSERT_TRUE(cover.IsActive());
    EXPECT_EQ(cover.Get<CanvasGroup>()->alpha, 0);
    // Faded, it lets the menu's taps through while it lasts.
    EXPECT_FALSE(cover.Get<CanvasGroup>()->catchesPointers);

    // The cover is checked 0.1 seconds before its time and, after a run of 0.2, about 0.1 seconds
    // past it. A cover that goes clearly too early or too late fails one of the two.
    const double goesAt = menuAt + DeactivateInSeconds::kTimeToDeactivate;
    ASSERT_TRUE(device->RunUntil([&] { return Time().Now() >= goesAt - 0.1; }, 20));
    EXPECT_TRUE(cover.IsActive());
    device->Run(0.2);
    EXPECT_FALSE(cover.IsActive());
}

TEST_F(FrontEndTest, TheStoresGoldPageHasACoinThatRestsAndTurnsTimeAfterTime) {
    PlayerNameValidator::SaveValidName("Rook");
    Launch();
    Reach("Menu");
    Press("Store");
    Press("GoldTab");
    // A reference to the living image, so coin.sprite gives the sprite of the current frame in the
    // loop below.
    const Image& coin = *Named("TurningCoin").Get<Image>();
    const Sprite face = Sprite::Load("icons/reward_gold");

    // Frame by frame for four seconds: it rests on its face, and each turn comes back to it.
    std::vector<Sprite> seen;
    int onItsFace = 0;
    int frames = 0;
    // Four seconds at 60 frames a second make about 240 rounds.
    for (const double until = Time().Now() + 4; Time().Now() < until; device->Run(1.0 / 60), ++frames) {
        onItsFace += coin.sprite == face ? 1 : 0;
        // Stored only when the sprite changes, so a long rest is one entry. Two turns read as
        // face, turning sprites, face, turning sprites, face.
        if (seen.empty() || !(seen.back() == coin.sprite))
            seen.push_back(coin.sprite);
    }
    // More than half of the frames, about 120 of 240, have to show the resting face.
    EXPECT_GT(onItsFace, frames / 2);
    // Three entries of the face have two full turns between them.
    EXPECT_GE(std::ranges::count(seen, face), 3) << "it turned fewer than twice";
    EXPECT_THAT(seen, testing::Contains(Sprite::Load("icons/reward_gold_turn3")));
}

/// The quality chosen in the settings decides, from the next start, whether the lab shows what only "High"
/// affords.
TEST_F(FrontEndTest, OnlyOnHighDoesTheLabShowItsExtraDressing) {
    PlayerNameValidator::SaveValidName("Rook");
    Prefs().SetInt(kTutorialPrefKey, 1);
    for (const auto [quality, shown] : {std::pair(Quality::Low, false), std::pair(Quality::High, true)}) {
        // Written before the launch, because the chosen quality is applied at the start.
        Prefs().SetInt(kSelectedQualityPrefKey, static_cast<int>(quality));
        Launch();
        Reach("Menu");
        Press("SinglePlayer", 0);
        ASSERT_TRUE(device->RunUntil([] { return !World().FindAll<FirstPersonController>().empty(); }));
        device->Run(0.5);
        const SceneObjectsOptimizer* optimizer = World().Find<SceneObjectsOptimizer>();
        ASSERT_NE(optimizer, nullptr);
        // Without a lower bound the loop below would pass on an empty list.
        ASSERT_GE(optimizer->optimizeObjects.size(), 8U);
        for (const Ref<SceneObject>& object : optimizer->optimizeObjects)
            EXPECT_EQ(object->IsActive(), shown) << object->name << " on " << EnumName(quality);
        // Ends this run and keeps the profile, so that the next round launches afresh with the
        // other quality.
        Restart();
    }
}

TEST_F(FrontEndTest, EachLabHasOneMainCameraAndASecondMakesWayForIt) {
    PlayerNameValidator::SaveValidName("Rook");
    Prefs().SetInt(kTutorialPrefKey, 1);
    Launch();
    Reach("Menu");
    // The second visit shows that a new lab gets its own camera after the first one has been left.
    for (int visit = 0; visit < 2; ++visit) {
        Press("SinglePlayer", 0);
        ASSERT_TRUE(device->RunUntil([] { return !World().FindAll<FirstPersonController>().empty(); }));
        // The lab's own camera, not the one of the lab before.
        ASSERT_NE(Dontdestroythis::instance(), nullptr);
        EXPECT_EQ(Dontdestroythis::instance()->Object().name, "Main Camera");
        const Ref<SceneObject> second = World().Create("Main Camera");
        // Adding the component while another instance exists destroys the newcomer's object, and
        // the Ref to it then tests false. The first camera remains the single one.
        second->Add<Dontdestroythis>();
        EXPECT_FALSE(second);
        EXPECT_EQ(World().FindAll<Dontdestroythis>().size(), 1U);

        RoundManager::instance()->ExitGame();
        Reach("Menu");
        // The instance has to be empty here, or the camera of the next lab would be taken for a
        // second one and removed.
        EXPECT_EQ(Dontdestroythis::instance(), nullptr);
    }
}

} // namespace
} // namespace drennholt
