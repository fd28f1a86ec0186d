/*
 * Drives the hand-held tools through simulated key presses and reads the outcome from the
 * components of the player's character. Each test makes a player, alone or in a joined game, puts
 * a tool in the hand, holds a key for a number of seconds and then checks the state. The bat is
 * judged by Dummy targets that record what hit them, the light and the radio by the parts they
 * switch. Times matter throughout, since the checks fall at chosen moments of a swing, a battery's
 * life or a key press.
 */
#include "ItemsFixture.h"
#include "engine/render/Light.h"
#include "game/player/IDamageable.h"
#include "game/player/hands/FlashlightSystem.h"
#include "game/player/hands/WalkieTalkieController.h"
#include "game/profile/UpgradeLevels.h"

namespace drennholt {

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using ToolsTest = ItemsFixture;

// Records one entry in blows for each call of TakeDamage, so a list such as (1, 1) proves both the
// number of hits and their strength. The head's collider makes a swing that counted colliders
// instead of targets show up as a second blow.
struct Dummy : Component, IDamageable {
    /// With two colliders, the second on a child.
    static Dummy& At(Vec3 position) {
        SceneObject& object = AddBox(position, Vec3(0.5f)).Object();
        object.AddChild("Head", kUp * 0.4f).Add<BoxCollider>(Vec3(0.3f));
        return object.Add<Dummy>();
    }

    bool IsDead() const override { return dead; }

    void TakeDamage(float damage, SceneObject* by, Vec3 /*hitPoint*/, Vec3 hitDirection) override {
        blows.push_back(damage);
        attacker = by;
        direction = hitDirection;
    }

    bool dead = false;
    std::vector<float> blows;
    SceneObject* attacker = nullptr;
    Vec3 direction{};
};

TEST_F(ToolsTest, TheBatHitsWhatIsInReachOnceASwing) {
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    const Dummy& near = Dummy::At(kField + Vec3(0, 0.25f, 1.4f));
    const Dummy& behind = Dummy::At(kField + Vec3(0, 1, -1.4f));
    Dummy& late = Dummy::At(kField + Vec3(0, 1, 6));
    Dummy& dead = Dummy::At(kField + Vec3(0.3f, 1.2f, 1.2f));
    // It stands nearer than the dummy that is hit, at 1.2 ahead against 1.4, so an empty list
    // cannot be put down to distance.
    dead.dead = true;

    Press(player, Key::MouseLeft, 1.5);
    EXPECT_THAT(near.blows, IsEmpty()) << "with empty hands";

    // Into the hand, as the dummies stand between the eyes and any bat on the floor.
    BarOf(player).AddItem(*Item::Find("BaseballBat"), 10);
    Aim(player, player.Eyes() + kForward * 10.0f);
    Press(player, Key::MouseLeft, 0.3);
    EXPECT_THAT(late.blows, IsEmpty());
    // The dummy comes within reach after the swing has begun. It had no blow before this move, so
    // its single one must fall after it.
    late.Object().SetPosition(kField + Vec3(-0.3f, 1, 1.5f));
    Run(0.8);
    Press(player, Key::MouseLeft, 0.15);
    EXPECT_THAT(near.blows, ElementsAre(1));
    EXPECT_THAT(late.blows, ElementsAre(1));
    EXPECT_EQ(near.attacker, &player.character->Object());
    // The expected direction is the dummy's offset from the field's origin, not from the eyes: (0,
    // 0.25, 1.4) has length 1.42, giving about (0, 0.18, 0.98).
    EXPECT_THAT(near.direction, IsWithin(0.02f, Normalized(Vec3(0, 0.25f, 1.4f))));

    Press(player, Key::MouseLeft, 1);
    EXPECT_THAT(near.blows, ElementsAre(1, 1));
    EXPECT_THAT(behind.blows, IsEmpty());
    EXPECT_THAT(dead.blows, IsEmpty());
}

TEST_F(ToolsTest, EveryoneSeesTheLightWhereItPointsAndItGoesOutWhenPutAway) {
    const Player player = OnField(JoinGame());
    Take(player, "Flashlight");
    Press(player, Key::MouseLeft);
    Aim(player, player.Eyes() + Vec3(0, 10, 10));

    // Joins after the light was switched on and aimed, so both must reach a player who saw neither
    // happen. The aim of equal parts up and forward is 45 degrees.
    const Player other = JoinGame();
    Run(0.5);
    const SceneObject& seenLight = *Part<FlashlightSystem>(other.Sees(player)).lightObject;
    EXPECT_TRUE(seenLight.IsActive());
    EXPECT_LT(Angle(seenLight.Forward(), {0, 1, 1}), 3);

    Press(player, Key::Digit2, 0.5);
    EXPECT_FALSE(seenLight.IsActive());

    Press(player, Key::F, 1);
    EXPECT_TRUE(seenLight.IsActive()) << "the key works with empty hands";
}

TEST_F(ToolsTest, UpgradesReachFurtherAndAnEmptyBatteryEndsTheLight) {
    const auto rangeAt = [&](int level) {
        const Player player =
            PlayAlone([level] { Prefs().SetInt(UpgradeLevelKey("flashlightrange"), level); });
        return Part<FlashlightSystem>(player.character).lightObject->Get<Light>()->range;
    };
    const float plain = rangeAt(0);
    EXPECT_GT(rangeAt(5), plain * 1.5f);
    // Level 6 gives the same range as level 0, while level 5 gives over one and a half times as
    // much: a level beyond the known ones counts as no upgrade.
    EXPECT_EQ(rangeAt(6), plain);

    const Player player = PlayAlone();
    FlashlightSystem& flashlight = Part<FlashlightSystem>(player.character);
    // Drains the battery within seconds. The light must still burn 1.9 s after the key, and 0.2 s
    // more has to pass before the next press.
    flashlight.batteryConsumptionSpeed = 50;
    Press(player, Key::F, 1.9);
    EXPECT_TRUE(flashlight.IsFlashlightOn());
    Run(0.2);
    Press(player, Key::F);
    EXPECT_FALSE(flashlight.IsFlashlightOn() || flashlight.lightObject->IsActive());
}

TEST_F(ToolsTest, TheWalkieTalkieListensInTheHandAndTalksWhileSwitchedOn) {
    const Player player = OnField(JoinGame());
    const WalkieTalkieController& walkie = Part<WalkieTalkieController>(player.character);
    // Listening comes first and talking second, so (true, false) means that the player hears but
    // does not send.
    const auto channel = [&] {
        return std::pair(walkie.walkieReceipt->IsOpen(), walkie.walkieBroadcast->IsOpen());
    };

    Take(player, "WalkieTalkie");
    RunFrames(2);
    EXPECT_EQ(channel(), std::pair(true, false));
    Press(player, Key::MouseLeft);
    EXPECT_EQ(channel(), std::pair(true, true));
    Press(player, Key::Q, 0.1);
    EXPECT_EQ(channel(), std::pair(false, false));
}

} // namespace

} // namespace drennholt
