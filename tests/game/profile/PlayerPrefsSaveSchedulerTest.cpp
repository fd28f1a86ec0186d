/*
 * Each test changes a preference, asks for a save and watches when preferences.json appears or the
 * unsaved changes are gone. The runs end just before and just after the expected moment, so they
 * pin down the delay as well as the save itself.
 */
#include "game/profile/PlayerPrefsSaveScheduler.h"

#include "platform/preferences/Preferences.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

class PlayerPrefsSaveSchedulerTest : public DeviceTest {
protected:
    // The count grows each time so that every request has a real change to save.
    void Write(float delay = PlayerPrefsSaveScheduler::kDefaultSaveDelay) {
        Prefs().SetInt("count", ++count);
        PlayerPrefsSaveScheduler::RequestSave(delay);
    }

    bool OnDisk() const { return exists(profile / "preferences.json"); }

    int count = 0;
};

TEST_F(PlayerPrefsSaveSchedulerTest, SavesOnceTheRequestsHaveStoppedEvenWithTimeFrozenAndTheSceneReplaced) {
    Scenes().Add({"Menu", [](Scene&) {}});
    Time().scale = 0;
    // Each request starts the wait of about 1.5 s afresh: five times 1.4 s pass without a save,
    // and 1.55 s after the last request the file is there.
    for (int request = 0; request < 5; ++request) {
        Write();
        Scenes().Load("Menu");
        device->Run(1.4);
    }
    EXPECT_FALSE(OnDisk());
    device->Run(0.15);
    EXPECT_TRUE(OnDisk());

    // A change without a request stays unsaved until the next request takes it along.
    Prefs().SetInt("unrequested", 1);
    device->Run(5);
    EXPECT_TRUE(Prefs().HasUnsavedChanges());
    Write();
    device->Run(1.55);
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
}

TEST_F(PlayerPrefsSaveSchedulerTest, TheFirstRequestSetsTheDelayWhichIsAtLeastATenthOfASecond) {
    // The delay of -3 is raised to 0.1 s, and the 60 that follows does not lengthen it: no file at
    // 0.08 s, one at 0.13 s.
    Write(-3);
    Write(60);
    device->Run(0.08);
    EXPECT_FALSE(OnDisk());
    device->Run(0.05);
    EXPECT_TRUE(OnDisk());
}

TEST_F(PlayerPrefsSaveSchedulerTest, ThereIsOneSchedulerWhoeverAsksWhen) {
    // The scheduler made by the first request stays, and the one placed by hand gives way together
    // with its object.
    World().Wire([this] {
        Write();
        Write();
        World().Create("Placed").Add<PlayerPrefsSaveScheduler>();
    });
    ASSERT_EQ(World().Roots().size(), 1u);
    EXPECT_EQ(World().Roots()[0]->name, "PlayerPrefsSaveScheduler");
    device->Run(1.55);
    EXPECT_TRUE(OnDisk());
}

TEST_F(PlayerPrefsSaveSchedulerTest, PausingOrClosingSavesWhatWasStillWaiting) {
    Write();
    device->SetPaused(true);
    EXPECT_TRUE(OnDisk());

    // Writes and asks for a save while the scene is being torn down, when the scheduler may itself
    // be going.
    struct LastWords : Component {
        void OnDestroy() override {
            Prefs().SetInt("goodbye", 1);
            PlayerPrefsSaveScheduler::RequestSave();
        }
    };
    World().Create("Late").Add<LastWords>();
    Write();
    Restart();
    EXPECT_EQ(Prefs().GetInt("count"), 2);
    EXPECT_EQ(Prefs().GetInt("goodbye"), 1);
}

} // namespace
} // namespace drennholt
