/*
 * Runs the behaviours of the splash, the menu and the character creation on one simulated device,
 * with time advanced by hand. Most tests build the few scene objects a component needs, fill in
 * its references, let the device run and compare the outcome at moments just before and just after
 * a change. Several slow the game clock, because some waits follow it while others follow unscaled
 * time. The cloud and the operating system are replaced by local ones whose answers the tests
 * choose.
 */
#include "engine/render/Display.h"
#include "engine/ui/ScreenCanvas.h"
#include "game/career/DopamineManager.h"
#include "game/menu/CharacterCreationManager.h"
#include "game/menu/DisplaySettings.h"
#include "game/menu/ImageAnimator.h"
#include "game/menu/LightProbeRuntime.h"
#include "game/menu/LoadMenu.h"
#include "game/menu/LobbyHintPopUp.h"
#include "game/menu/MenuController.h"
#include "game/profile/CharacterLimit.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "game/store/SkinManagerMenu.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/support/CloudDevice.h"
#include "platform/cloud/support/LocalCloud.h"
#include "platform/crashes/CrashReporter.h"
#include "platform/crashes/ReportFile.h"
#include "platform/preferences/Preferences.h"
#include "support/FakeOperatingSystem.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::HasSubstr;

class MenuBehavioursTest : public DeviceTest {
protected:
    /// The scenes that the splash chooses between, as empty rooms.
    void AddScenes(const std::function<void(Scene&)>& splash) {
        // The scenes must all be known before the splash is loaded, since it picks the next one by
        // name. Only the splash gets content, so the active scene's name is the whole result.
        Scenes().Add({"Splash", splash});
        Scenes().Add({"Menu", [](Scene&) {}});
        Scenes().Add({"NameCreator", [](Scene&) {}});
        Scenes().Load("Splash");
        device->RunFrames();
    }

    static std::string CrashContext() {
        const TempFolder folder;
        const ReportFile file(folder.path.native(), "test");
        // The context is written out as a report and read back, so tests search the text that a
        // real report would carry.
        Service<CrashReporter>().Context().WriteTo(file, "a test", true);
        return ReadFile(file.Name()).value();
    }
};

TEST_F(MenuBehavioursTest, TheSplashHoldsInGameTimeAndWaitsForTheCloudOnlyWithoutAName) {
    struct Case {
        const char* savedName;
        // The mark that goes with the saved name. The second case starts from 0 with a usable name
        // and must end at 1, so the splash repairs it.
        int chosen;
        /// What another device of the same player left in the cloud; empty for nothing.
        const char* cloudName;
        /// Unscaled seconds after the hold at which the cloud answers.
        double cloudAnswers;
        const char* next;
        /// Unscaled seconds after the hold at which the next scene loads.
        double loads;
    };
    // Read from a default LoadMenu, so the expectation follows the component. In the last case the
    // cloud answers 6 s after the hold, later than this limit, so the next scene is due at the
    // limit and the late name is not used. With an answer after 2 s the wait ends at 2.
    const double cloudWait = LoadMenu().maxExtraCloudWaitSeconds;
    // A name of three letters is none. A saved name never waits for the cloud, however late it is; without
    // one the splash waits, for at most four seconds, and a name that only the cloud has goes to the menu.
    for (const Case& each :
         {Case{"Marlowe", 1, "", 3, "Menu", 0}, Case{" Marlowe ", 0, "Marlowe", 3, "Menu", 0},
          Case{"abc", 1, "", 1.5, "NameCreator", 1.5}, Case{"", 0, "Marlowe", 2, "Menu", 2},
          Case{"", 0, "Marlowe", 6, "NameCreator", cloudWait}}) {
        SCOPED_TRACE(fmt::format("'{}', the cloud answering after {} s", each.savedName, each.cloudAnswers));
        Prefs().SetString(kPlayerNamePrefKey, each.savedName);
        Prefs().SetInt(kChosenNamePrefKey, each.chosen);

        LocalCloud cloud;
        CloudDevice other;
        other.Start(std::make_shared<LocalCloudLine>(cloud));
        // The other device synchronises once before it writes and once after, so the name lies in
        // the cloud before the device under test first connects.
        ASSERT_TRUE(other.Sync());
        if (*each.cloudName != 0) {
            other->Do([&] {
                Cloud().Set("choosenName", true);
                Cloud().Set("playerNickname", std::string(each.cloudName));
            });
            ASSERT_TRUE(other.Sync());
        }
        other.Quit();
        // The copied account makes both devices the same player to the cloud; without it the name
        // left there would belong to someone else.
        std::filesystem::copy_file(other.profile / "account", profile / "account",
                                   std::filesystem::copy_options::overwrite_existing);
        // The first synchronisation is carried out at once, and its answer comes back late.
        const auto line = std::make_shared<LocalCloudLine>(cloud);
        // Held before the line is handed to the device, so that no answer can slip through before
        // Release.
        line->state = LocalCloudLine::State::Holding;
        device->Provide<CloudAccess>(line);

        // Stays empty if no other scene ever loads, which is told apart from loading at time 0.
        std::optional<double> loadedAt;
        // Connected before the scenes are added, because adding them loads the splash at once.
        // That first load is the one the handler skips.
        Scenes().loaded.Connect(&*device, [&](const std::string& scene) {
            if (scene != "Splash")
                loadedAt = Time().UnscaledNow();
        });
        AddScenes([](Scene& scene) {
            scene.Create("FirebaseStarter").Add<FirebaseStarter>();
            scene.Create("Mirror").Add<CloudSavingManagerEK>();
            scene.Create("LoadMenu").Add<LoadMenu>();
        });
        // At half speed the hold takes twice as long, while the crash reporter is ready at once.
        Time().scale = 0.5f;
        const double start = Time().UnscaledNow();
        // At half speed a hold of h game seconds lasts 2h unscaled ones. Stopping 0.1 s short of
        // that shows that the splash does not leave early.
        device->Run(LoadMenu::kHoldSeconds * 2 - 0.1);
        EXPECT_EQ(Scenes().ActiveName(), "Splash");
        const double holdEnds = start + LoadMenu::kHoldSeconds * 2;
        // Waits for an absolute time, so the 0.1 s left over from the previous run does not shift
        // the cloud's answer.
        ASSERT_TRUE(device->RunUntil([&] { return Time().UnscaledNow() >= holdEnds + each.cloudAnswers; }));
        line->Release();
        device->Run(cloudWait + 1);
        EXPECT_EQ(Scenes().ActiveName(), each.next);
        ASSERT_TRUE(loadedAt);
        // Measured from the computed end of the hold and not from the release, so a saved name
        // must give about 0 even though the cloud answers 3 s later.
        EXPECT_NEAR(*loadedAt - holdEnds, each.loads, 0.2);
        if (std::string_view(each.next) == "Menu")
            EXPECT_EQ(std::tuple(Prefs().GetString(kPlayerNamePrefKey), Prefs().GetInt(kChosenNamePrefKey)),
                      std::tuple("Marlowe", 1));
        // While the cloud is still there; the next case begins on an empty profile.
        Stop();
        // Empties the profile between stop and start, while no running device uses its files. The
        // folder itself is kept for the next case.
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(profile.path))
            std::filesystem::remove_all(entry.path());
        Start();
    }
}

TEST_F(MenuBehavioursTest, DamagedDisplaySettingsFallBackToTheDefaults) {
    struct Case {
        int fps, quality;
        int expectedFps;
        Quality expectedQuality;
    };
    // Frame rates of 0 and -30 both give the default. For the quality, 1 gives High, while -1 and
    // 2 on either side end at Low.
    for (const Case& each : {Case{60, 1, 60, Quality::High}, Case{0, -1, kDefaultFrameRate, Quality::Low},
                             Case{-30, 2, kDefaultFrameRate, Quality::Low}}) {
        Prefs().SetInt(kSelectedFpsPrefKey, each.fps);
        Prefs().SetInt(kSelectedQualityPrefKey, each.quality);
        ApplyStoredDisplaySettings();
        EXPECT_EQ(Service<Display>().targetFrameRate, each.expectedFps) << each.fps;
        EXPECT_EQ(Service<Display>().quality, each.expectedQuality) << each.quality;
    }
}

TEST_F(MenuBehavioursTest, ANewToastStartsOverAndEachGoesAfterFourUnscaledSeconds) {
    SceneObject& root = World().Create("Toast");
    root.Add<ScreenCanvas>();
    SceneObject& panel = root.AddChild("Panel");
    auto& toast = root.Add<MenuNotificationSystem>();
    toast.notificationPanel = panel;
    toast.notificationText = panel.Add<Label>();
    // A quarter of normal speed separates the two clocks: the toast's four seconds must not
    // stretch to sixteen.
    Time().scale = 0.25f;

    toast.PopUpMenu("first");
    device->Run(3);
    toast.PopUpMenu("second");
    // By now 6.9 s have passed since the first toast. Its timer, had it survived, would have run
    // out one second into the second toast.
    device->Run(3.9);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(toast.notificationText->Text(), "second");
    EXPECT_EQ(panel.LocalScale(), Vec3(1));
    // The pop-out runs on game time, slowed here fourfold.
    device->Run(0.1 + 1.9);
    EXPECT_TRUE(panel.IsActive());
    device->Run(0.2);
    EXPECT_FALSE(panel.IsActive());

    // With a reference gone the toast is not shown, but its text goes to the log, so the message
    // can still be found.
    toast.notificationText = {};
    toast.PopUpMenu("lost");
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "missing UI references. Message skipped: lost"));
}

TEST_F(MenuBehavioursTest, AFullPageTransitionIgnoresPressesUntilItEnds) {
    SceneObject& object = World().Create("Menu");
    auto& menu = object.Add<MenuController>();
    SceneObject& skins = object.AddChild("Skins");
    skins.SetActive(false);
    menu.skinPanel = skins;
    // The shop shows its detail once it has started.
    SkinManagerMenu* shop = nullptr;
    World().Wire([&] {
        shop = &object.AddChild("Shop").Add<SkinManagerMenu>();
        shop->builtInSkinDefinitions = SkinDefinition::Load();
        shop->panelItemDetail = object.AddChild("Detail");
        shop->panelItemDetail->SetActive(false);
    });
    auto& feedback = object.Add<DopamineManager>();
    // Set before any page is opened. The skin page opens all the same, while the ads page is held
    // back below, so the effect does not block every page.
    feedback.isPlayingEffect = true;
    device->RunFrames();

    menu.OpenSkinPanel();
    // This press and the next fall into the running transition. They are dropped and not queued,
    // or the menu would still be busy once the three steps are over.
    menu.OpenSkinPanel();
    menu.ShowConfiguration();
    EXPECT_TRUE(menu.IsBusy());
    // Off the page, the camera across, and the shop in.
    device->Run(3 * MenuController::kTransitionSeconds + 0.05);
    EXPECT_FALSE(menu.IsBusy());
    EXPECT_TRUE(shop->panelItemDetail->IsActive());
    EXPECT_TRUE(skins.IsActive());

    menu.ShowAdsMenu();
    EXPECT_FALSE(menu.IsBusy()) << "held back while the reward plays";
    feedback.isPlayingEffect = false;
    // The earlier press was not remembered: clearing the flag starts nothing, and the page has to
    // be asked for again.
    menu.ShowAdsMenu();
    EXPECT_TRUE(menu.IsBusy());
}

TEST_F(MenuBehavioursTest, AnInvalidNewNameLeavesTheOldOne) {
    PlayerNameValidator::SaveValidName("Marlowe");
    SceneObject& object = World().Create("Menu");
    auto& menu = object.Add<MenuController>();
    InputField& field = object.AddChild("Field").Add<InputField>();
    field.Object().Add<CharacterLimit>(field);
    menu.nameInput = field;
    menu.nameText = object.AddChild("Name").Add<Label>();
    device->RunFrames();

    // The tags go as soon as the text is set, before the name is submitted, so the field already
    // shows what will be saved.
    menu.nameInput->SetText("Zoë <i>Moss</i>");
    EXPECT_EQ(menu.nameInput->Text(), "Zoë Moss");
    menu.SetNewName();
    EXPECT_EQ(menu.nameText->Text(), "Zoë Moss");
    // Three letters are too few for a name. The rejection is logged, and the preference keeps the
    // name saved a moment ago.
    menu.nameInput->SetText("Ann");
    menu.SetNewName();
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "rejected invalid player name"));
    EXPECT_EQ(Prefs().GetString(kPlayerNamePrefKey), "Zoë Moss");
}

class CharacterCreationTest : public MenuBehavioursTest {
protected:
    CharacterCreationManager& Place() {
        SceneObject& object = World().Create("Creation");
        auto& creation = object.Add<CharacterCreationManager>();
        // Pairs the address of each page reference with the name of its object, so one loop can
        // create the objects and fill the members through the pointers.
        for (auto [page, name] : {std::pair{&creation.messageCanvasGroup, "Message"},
                                  {&creation.microphonePermissionPanel, "Microphone"},
                                  {&creation.notificationPermissionPanel, "Notification"},
                                  {&creation.nameChoosePanel, "Name"},
                                  {&creation.fullscreenFade, "Cover"}})
            *page = object.AddChild(name).Add<CanvasGroup>();
        creation.continueButtonMessage = object.AddChild("Next1").Add<Button>();
        creation.continueButtonMicrophone = object.AddChild("Next2").Add<Button>();
        creation.continueButtonNotification = object.AddChild("Next3").Add<Button>();
        return creation;
    }

    /// Past the welcome and the microphone, each fading out and the next in.
    void OnToTheNotificationPage(CharacterCreationManager& creation) {
        // The first wait covers one fade, the later ones two, each with 0.1 s to spare. A click
        // that came sooner would meet a page still in motion.
        device->Run(1.1);
        creation.continueButtonMessage->clicked();
        device->Run(2.1);
        creation.continueButtonMicrophone->clicked();
        device->Run(2.1);
    }
};

TEST_F(CharacterCreationTest, AskForThePermissionsThatTheSystemLacks) {
    struct Case {
        bool android13;
        bool microphoneGranted;
        std::vector<std::string> requested;
        // The value expected in the crash context after the microphone page, which tells a
        // permission that was asked for from one that was already there.
        const char* state;
    };
    for (const Case& each : {Case{true,
                                  false,
                                  {std::string(kMicrophonePermission), std::string(kNotificationPermission)},
                                  "requested_character_creation"},
                             Case{false, true, {}, "granted"}}) {
        // Each case needs a fresh device, as the log and the list of requests would otherwise
        // carry over. The fake system is installed after it, to belong to the new one.
        Restart();
        FakeOperatingSystem& fake = FakeOperatingSystem::Install();
        if (each.android13)
            fake.BecomeAndroid13();
        if (!each.microphoneGranted)
            fake.refused.insert(kMicrophonePermission);
        World().Create("FirebaseStarter").Add<FirebaseStarter>();
        CharacterCreationManager& creation = Place();
        OnToTheNotificationPage(creation);
        // Compares the order as well: the microphone is asked for before the notifications.
        // Without Android 13 there is no notification permission to request, so with the
        // microphone granted the list stays empty.
        EXPECT_EQ(fake.requested, each.requested);
        EXPECT_THAT(CrashContext(), HasSubstr(std::string("microphone_permission_state = ") + each.state));

        // Back from the system's dialog, the answer is read again; leaving first cancels that.
        fake.refused.clear();
        device->SetFocused(false);
        device->SetFocused(true);
        device->SetFocused(false);
        // The answer is read some time after the focus returns, not at once. The focus was lost
        // again straight away, so a full second must pass without the message.
        device->Run(1);
        EXPECT_FALSE(device->Logged(LogLevel::Info, "Microphone permission granted."));
        device->SetFocused(true);
        device->Run(1);
        EXPECT_TRUE(device->Logged(LogLevel::Info, "Microphone permission granted."));
    }
}

TEST_F(CharacterCreationTest, ANameFromTheCloudSkipsTheNamePage) {
    Scenes().Add({"Menu", [](Scene&) {}});
    CharacterCreationManager& creation = Place();
    OnToTheNotificationPage(creation);
    // The name arrives after the last page is already showing, so it has to be looked for when the
    // button is clicked or later, not when the component starts.
    PlayerNameValidator::SaveValidName("Marlowe");
    // A reference of its own, as the component that holds the page goes with its scene. It is
    // tested before use, which shows that the page still exists at that moment.
    const Ref<CanvasGroup> namePage = creation.nameChoosePanel;
    creation.continueButtonNotification->clicked();
    device->Run(1.05);
    ASSERT_TRUE(namePage);
    EXPECT_FALSE(namePage->Object().IsActive());
    EXPECT_TRUE(device->RunUntil([] { return Scenes().ActiveName() == "Menu"; }, 2));
}

TEST_F(MenuBehavioursTest, AFlipBookStepsAtMostOnceAFrameAndDropsTheRest) {
    SceneObject& object = World().Create("Flip");
    auto& animator = object.Add<ImageAnimator>();
    animator.targetImage = object.Add<Image>();
    animator.sprites = {Sprite::Load("icons/check"), Sprite::Load("icons/close")};
    device->RunFrames(1, 0.05);
    EXPECT_EQ(animator.targetImage->sprite, animator.sprites[1]) << "the second one comes first";
    int steps = 0;
    for (int frame = 0; frame < 20; ++frame) {
        // With two pictures a single step always shows as a change, whereas two steps in one frame
        // would bring back the same picture and count as none.
        const Sprite before = animator.targetImage->sprite;
        device->RunFrames(1, 0.05);
        steps += animator.targetImage->sprite != before;
    }
    // A frame of 0.05 s at 24 pictures a second is worth 1.2 steps. If the 0.2 were saved up,
    // every fifth frame would owe two steps, and the count would fall below 20.
    EXPECT_EQ(steps, 20) << "one a frame at 20 frames a second, though 24 are asked for";
}

TEST_F(MenuBehavioursTest, APointLightFadesWithTheSquareOfItsDistanceOverItsRange) {
    const auto lit = [](Vec3 light, float range) {
        SphericalHarmonics probe;
        LightProbeRuntime::SHAddPointLight(probe, {}, light, range, kWhite, 2);
        return probe;
    };
    SphericalHarmonics full;
    full.AddDirectionalLight({}, kWhite, 2);
    // A light at the probe's own place keeps its full strength of 2 and divides by nothing, so the
    // coefficients match exactly.
    EXPECT_EQ(lit({}, 4).coefficients, full.coefficients);
    SphericalHarmonics far;
    // At a distance equal to the range the strength falls to 2/26. That fits a divisor of 1 + 25 ·
    // (distance / range)², which is 1 at the light itself.
    far.AddDirectionalLight({0, 0, 1}, kWhite, 2.0f / 26);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(glm::length(lit({0, 0, 4}, 4).coefficients[i] - far.coefficients[i]), 0, 1e-6f);
}

TEST_F(MenuBehavioursTest, TheLobbyHintShowsOnceAProfile) {
    SceneObject& object = World().Create("Hint");
    LobbyHintPopUp* hint = nullptr;
    World().Wire([&] {
        hint = &object.Add<LobbyHintPopUp>();
        hint->canvasGroup = object.Add<CanvasGroup>();
    });
    device->Run(0.5);
    EXPECT_FALSE(Prefs().Has(LobbyHintPopUp::kShownPrefKey)) << "only once it is fully in";
    // 1.1 s in all, just past the end of the fade. The mark is saved then and not at the start, so
    // a hint cut short would be shown again.
    device->Run(0.6);
    EXPECT_EQ(Prefs().GetInt(LobbyHintPopUp::kShownPrefKey), 1);
    EXPECT_NEAR(hint->canvasGroup->alpha, 1, 1e-6f);
    device->Run(31);
    EXPECT_NEAR(hint->canvasGroup->alpha, 0, 1e-6f);
    // After fading out the hint is invisible but still active, so the switching off below cannot
    // be a leftover of the first showing.
    EXPECT_TRUE(object.IsActive());

    // Turning it off and on makes it start anew. This time it finds the saved mark and switches
    // itself off at once, without a frame in between.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(object.IsActive());
}

} // namespace
} // namespace drennholt
