#pragma once

#include "game/player/FirstPersonController.h"
#include "net/support/RoomTest.h"

namespace drennholt {

/// Somebody at a device, in the gameplay scene. What they do takes effect in the next frame.
struct Player {
    void Hold(Key key) const { peer.Get<Input>().Feed(KeyEvent{key, true}); }
    void Release(Key key) const { peer.Get<Input>().Feed(KeyEvent{key, false}); }
    /// Down for one frame.
    void Press(Key key) const;
    /// With the mouse, by so many degrees right and up.
    void Turn(float right, float up = 0) const;
    /// With the mouse.
    void LookAt(Vec3 point) const;

    Vec3 Feet() const { return character->Object().Position(); }
    Vec3 Eyes() const { return character->playerCamera->Object().Position(); }
    /// This peer's copy of another's character.
    Ref<FirstPersonController> Sees(const Player& other) const;

    /// Runs `action` on their device.
    template <class Action>
    decltype(auto) Do(Action&& action) const {
        return peer.Do(std::forward<Action>(action));
    }

    TestPeer& peer;
    Ref<FirstPersonController> character;
};

/// A test on the game's own scenes and services. No device is current: act through `player.Do(...)`, or hold
/// a `Device::Scope`. Players begin at rest in the middle of the lab, facing the portal along z, and have
/// done the tutorial.
class GameplayTest : public RoomTest {
protected:
    using RoomTest::RoomTest;

    // `prepare` runs on the new device before the scene is loaded: the place to fill the profile or to
    // connect to a signal.
    Player PlayAlone(const std::function<void()>& prepare = {});
    /// The first makes the room and loads the scene. On return, everyone has everyone's character.
    Player JoinGame(const std::function<void()>& prepare = {});

    /// Teleports them, and waits until they can move again.
    void Place(const Player& player, Vec3 feet, float yaw = 0);
    /// Places them, turns their eyes to the thing, presses E at it and waits `settle` seconds.
    void Use(const Player& player, Vec3 feet, Vec3 thing, double settle = 0.6);
    /// Whether the object is shown on their device.
    static bool Shown(const Player& player, const Ref<SceneObject>& object);
    /// What the player is told about what they look at.
    static std::string Prompt(const Player& player);

    void Equip(TestPeer& peer) override;

private:
    Player Enter(TestPeer& peer);

    std::function<void()> preparation;
};

} // namespace drennholt
