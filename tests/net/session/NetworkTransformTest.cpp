#include "net/support/ToyGame.h"

namespace drennholt {
namespace {

constexpr float kSpeed = 4;

/// Makes a toy walk round a circle, facing where it goes.
void Circle(Toy& toy, Vec3 centre = {}) {
    toy.onTick = [&toy, centre] {
        constexpr float kRadius = 10;
        const Quat heading = Euler(0, glm::degrees(static_cast<float>(Time().Now()) * kSpeed / kRadius), 0);
        toy.Object().SetPose(centre - heading * kRight * kRadius, heading);
    };
}

class NetworkTransformTest : public AnyWeatherTest {
protected:
    void SetUp() override {
        mover = &Join();
        watcher = &Join();
        id = Spawn(*mover, Avatar());
        Settle();
        original = mover->Find<Toy>(id)->Object();
        copy = watcher->Find<Toy>(id)->Object();
    }

    TestPeer* mover = nullptr;
    TestPeer* watcher = nullptr;
    NetworkId id;
    Ref<SceneObject> original;
    Ref<SceneObject> copy;
};
IN_EVERY_WEATHER(NetworkTransformTest);

TEST_P(NetworkTransformTest, MotionIsSmoothAndEndsExactlyWhereItStopped) {
    With(*mover, id, [](Toy& toy) { Circle(toy); });
    Run(15);

    constexpr int kFrames = 1200;
    int uneven = 0;
    float slowest = kInfinity;
    float fastest = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const Vec3 before = copy->Position();
        RunFrames();
        const float speed = glm::dot(copy->Position() - before, copy->Forward()) / Clock::kFixedStep;
        uneven += std::abs(speed - kSpeed) > 0.25f * kSpeed;
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        ASSERT_LT(Distance(copy->FindChild("Torch")->Position(), copy->Position() + kUp), 0.02f);
    }
    // On the terrible line nearly half of the poses never arrive.
    EXPECT_LE(uneven, conditions.loss > 0 ? kFrames / 10 : 0);
    EXPECT_GE(slowest, -0.01f);
    EXPECT_LT(fastest, (conditions.loss > 0 ? 6 : 1.25f) * kSpeed);
    EXPECT_LT(Distance(copy->Position(), original->Position()),
              kSpeed * (conditions.loss > 0 ? 1.5f : 0.15f));

    With(*mover, id, [](Toy& toy) { toy.onTick = {}; });
    Settle();
    EXPECT_EQ(copy->Position(), original->Position());
    EXPECT_EQ(copy->Rotation(), original->Rotation());
}

TEST_P(NetworkTransformTest, NobodySlidesThroughATeleport) {
    const std::function<void(Vec3)> ways[] = {
        [&](Vec3 place) { original->Get<NetworkTransform>()->Teleport(place); },
        [&](Vec3 place) { original->SetPosition(place); },
    };
    With(*mover, id, [](Toy& toy) {
        toy.onTick = [&toy] { toy.Object().SetPosition(toy.Object().Position() + kForward * 0.05f); };
    });

    float floor = 0;
    for (const auto& [way, rise] : {std::pair(ways[0], 1.0f), std::pair(ways[1], 50.0f)}) {
        Run(3);
        mover->Do([&] { way(original->Position() + kUp * rise); });
        bool arrived = false;
        for (int frame = 0; frame < 600; ++frame) {
            RunFrames();
            arrived |= copy->Position().y != floor;
            ASSERT_EQ(copy->Position().y, arrived ? floor + rise : floor);
        }
        EXPECT_TRUE(arrived);
        floor += rise;
    }
}

TEST_P(NetworkTransformTest, ATeleportIsInPlaceBeforeTheCallThatFollowsIt) {
    With(*mover, id, [](Toy& toy) {
        toy.Object().Get<NetworkTransform>()->Teleport(kRight, Euler(10, 20, 30));
        toy.count = 1;
    });
    Vec3 seen{};
    watcher->Find<Toy>(id)->onCountChanged = [&] { seen = copy->Position(); };
    Settle();
    EXPECT_EQ(seen, kRight);
}

TEST_P(NetworkTransformTest, ACopyThatIsMovedLocallyIsPutBack) {
    watcher->Do([&] { copy->Get<NetworkTransform>()->Teleport({5, 5, 5}); });
    RunFrames();
    EXPECT_EQ(copy->Position(), Vec3(0));
    EXPECT_EQ(copy->FindChild("Torch")->Position(), kUp);
    Settle();
    EXPECT_EQ(original->Position(), Vec3(0));
}

TEST_P(NetworkTransformTest, EveryoneAgreesAfterAHolderVanishesInMidStride) {
    TestPeer& third = Join();
    const NetworkId crate = Spawn(*mover, Crate());
    With(*mover, crate, [](Toy& toy) { Circle(toy); });
    Settle();
    TestPeer& joiner = Join();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(joiner.Find<Toy>(crate)); }));
    EXPECT_NEAR(Length(joiner.Find<Toy>(crate)->Object().Position()), 10, 1);

    mover->line->isCut = true;
    Run(protocol::kSilenceLimit);
    Settle();
    const Vec3 place = watcher->Find<Toy>(crate)->Object().Position();
    EXPECT_NEAR(Length(place), 10, 0.1);
    for (TestPeer* peer : {&third, &joiner})
        EXPECT_EQ(peer->Find<Toy>(crate)->Object().Position(), place);
}

using PoseStreamTest = ToyTest;

TEST_F(PoseStreamTest, NeitherALongRestNorALongFrameSpoilsWhatFollows) {
    conditions.delay = 0.1;
    TestPeer& mover = Join();
    TestPeer& watcher = Join();
    const NetworkId id = Spawn(mover, Crate());
    const Ref<Toy> toy = mover.Find<Toy>(id);
    const auto walk = [&] {
        toy->Object().SetPosition(toy->Object().Position() + kForward * kSpeed / 60.0f);
    };
    toy->onTick = walk;
    Run(5);
    const SceneObject& copy = watcher.Find<Toy>(id)->Object();
    const auto lag = [&] { return Distance(copy.Position(), toy->Object().Position()); };
    const float usualLag = lag();

    toy->onTick = {};
    Run(60);
    toy->onTick = walk;
    Run(0.5);
    for (int frame = 0; frame < 60; ++frame, RunFrames())
        ASSERT_NEAR(lag(), usualLag, 0.1);

    watcher.isStalled = true;
    Run(1);
    watcher.isStalled = false;
    watcher.Step(1);
    Run(2);
    EXPECT_NEAR(lag(), usualLag, 0.2);
}

TEST_F(PoseStreamTest, WhatMovesOutOfEverySightIsReportedLessOftenAndStillComesToRestInPlace) {
    TestPeer& mover = Join();
    TestPeer& watcher = Join();
    Spawn(mover, Avatar());
    Spawn(watcher, Avatar());
    const NetworkId id = Spawn(mover, Crate());
    const auto bytesUpWhileCircling = [&](Vec3 centre) {
        With(mover, id, [centre](Toy& toy) { Circle(toy, centre); });
        Run(2);
        const std::size_t before = mover.line->up.bytes;
        Run(10);
        return static_cast<double>(mover.line->up.bytes - before) / 10;
    };

    const double near = bytesUpWhileCircling({});
    const double far = bytesUpWhileCircling({0, 0, 100});
    EXPECT_LT(far, near / 2);

    With(mover, id, [](Toy& toy) { toy.onTick = {}; });
    Run(2);
    EXPECT_EQ(watcher.Find<Toy>(id)->Object().Position(), mover.Find<Toy>(id)->Object().Position());
}

TEST_F(PoseStreamTest, FourPlayersAndTwelveEnemiesFitTheBudget) {
    for (int count = 0; count < 4; ++count) {
        TestPeer& peer = Join();
        With(peer, Spawn(peer, Avatar()), [](Toy& toy) { Circle(toy); });
    }
    Random random(1);
    for (int count = 0; count < 12; ++count)
        With(*peers[0], Spawn(*peers[0], Crate()),
             [&](Toy& toy) { Circle(toy, {random.Range(200.f, 300.f), -80, random.Range(-50.f, 50.f)}); });
    Run(5);

    const Traffic up = peers[0]->line->up;
    const Traffic down = peers[1]->line->down;
    Run(10);
    // What is left of 5,000 bytes a second is for properties and RPCs.
    EXPECT_LT((peers[0]->line->up.bytes - up.bytes) / 10, 2700);
    EXPECT_LT((peers[1]->line->down.bytes - down.bytes) / 10, 3600);
    EXPECT_LE((peers[0]->line->up.messages - up.messages) / 10, 21);
}

} // namespace
} // namespace drennholt
