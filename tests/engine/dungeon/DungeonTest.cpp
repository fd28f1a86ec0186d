/*
 * Runs whole dungeons frame by frame in a test world and looks at them as the game would: by tags,
 * rays, paths and sound. The fixture owns one Dungeon and records its changes of status. Tests
 * call Generate, let frames pass until it stops generating, and then compare the statuses and what
 * is left in the world. Several of them stop or restart it midway, since nothing of an abandoned
 * level may remain.
 */
#include "engine/dungeon/Dungeon.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "support/TestDevice.h"

#include <thread>

namespace drennholt {
namespace {

using Status = Dungeon::Status;
using testing::ElementsAre;

class Dungeons : public DeviceTest {
protected:
    Dungeons() {
        dungeon.flow = "level0";
        dungeon.statusChanged.Connect(this, [this](Status status) { statuses.push_back(status); });
    }

    /// Returns the frames that it took.
    int Finish() {
        int frames = 0;
        // The limit of 100 frames makes a dungeon that gets stuck fail its test rather than hang
        // it.
        for (; dungeon.IsGenerating() && frames < 100; ++frames)
            device->RunFrames();
        return frames;
    }

    Dungeon& dungeon = World().Create("Dungeon").Add<Dungeon>();
    std::vector<Status> statuses;
};

TEST_F(Dungeons, GiveTheGameWhatItLooksForAndTakeItAllAway) {
    // Counted before Ears exists, hence the + 1 after clearing. The dungeon's own object is
    // already included.
    const std::size_t objectsBefore = World().ObjectCount();
    SceneObject& ears = World().Create("Ears");
    ears.Add<AudioListener>();
    dungeon.Generate();
    Finish();
    EXPECT_THAT(statuses, ElementsAre(Status::LayingOut, Status::Building, Status::Complete));

    const Vec3 entrance = World().FindTagged("DungeonEntrance")->Position();
    EXPECT_EQ(Raycast(entrance + kUp, -kUp)->collider->GetMaterial().name, "carpet");
    // The door stands behind someone who has just arrived, so a ray backwards from the entrance
    // meets it first.
    EXPECT_EQ(&Raycast(entrance + kUp, -kForward)->collider->Object(), World().FindTagged("ReturnDoor"));
    EXPECT_TRUE(FindNavPath(entrance, World().FindAllTagged("AINode").back()->Position()).IsComplete());
    EXPECT_NEAR(World().FindTagged("Lamps")->Forward().y, -1, 0.01f);
    // The level is built far from the world's origin: nothing walkable lies within 150 of it.
    EXPECT_FALSE(NearestNavPoint({}, 150));
    EXPECT_TRUE(World().Find<Place>()->Probes().empty()) << "nothing draws, so nothing is baked";

    // The ears are still outside the level here, and moving them in is what brings the echo.
    EXPECT_EQ(Service<Mixer>().world.echo, 0);
    ears.SetPosition(entrance + kUp);
    device->RunFrames(2);
    EXPECT_GT(Service<Mixer>().world.echo, 0);

    // Held weakly, so that the test itself does not keep the set alive and expired() shows whether
    // Clear let go of it.
    const std::weak_ptr<const Set> set = dungeon.CurrentLevel()->set;
    dungeon.Clear();
    device->RunFrames();
    EXPECT_EQ(World().ObjectCount(), objectsBefore + 1);
    EXPECT_FALSE(Raycast(entrance + kUp, -kUp));
    EXPECT_FALSE(NearestNavPoint(entrance, 5));
    EXPECT_EQ(Service<Mixer>().world.echo, 0);
    EXPECT_TRUE(set.expired());
}

TEST_F(Dungeons, CompleteOnTheSameFrameHoweverFastTheWorkersAre) {
    dungeon.Generate();
    const int hurried = Finish();

    dungeon.Generate();
    // Makes each frame last at least 30 ms, which gives work in the background much more time per
    // frame. The number of frames must stay the same, so it cannot depend on when that work is
    // done.
    World().Create("Dawdler").Add<Probe>().onFrame = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    EXPECT_EQ(Finish(), hurried);
}

TEST_F(Dungeons, CanBeStoppedOrBegunAgainOnAnyFrame) {
    for (const int frames : {0, 1, 3}) {
        dungeon.Generate();
        device->RunFrames(frames);
        dungeon.Clear();
        // Long enough for a result that was already under way to turn up, if stopping had not
        // discarded it.
        device->RunFrames(30);
        EXPECT_FALSE(World().Find<Collider>());
    }
    EXPECT_THAT(statuses, testing::Not(testing::Contains(Status::Complete)));

    dungeon.Generate();
    device->RunFrames(3);
    // Begins again without Clear while the first run is unfinished. Only the second may complete,
    // and its layout must be that of seed 5.
    dungeon.seed = 5;
    dungeon.Generate();
    Finish();
    EXPECT_EQ(std::ranges::count(statuses, Status::Complete), 1);
    EXPECT_EQ(World().FindAllTagged("DungeonEntrance").size(), 1u);
    EXPECT_EQ(dungeon.CurrentLevel()->layout.Hash(), Layout::Generate(*Flow::Load("level0"), 5).Hash());
}

TEST_F(Dungeons, ReportAFlowThatCannotBeRead) {
    dungeon.flow = "nowhere";
    dungeon.Generate();
    Finish();
    // Failed takes the place of Building and Complete, and no root object is left behind.
    EXPECT_THAT(statuses, ElementsAre(Status::LayingOut, Status::Failed));
    EXPECT_TRUE(device->TakeError("levels/nowhere/level.yaml"));
    EXPECT_FALSE(dungeon.Root());
}

} // namespace
} // namespace drennholt
