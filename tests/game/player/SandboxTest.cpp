/*
 * Runs the small sandbox components together on one device: two spawners share a pawn template,
 * the pawn is driven by keys, and a sign turns to face it. The session and the template must be
 * set up before the spawners, which refer to the template by address.
 */
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/player/FaceTargetYAxis.h"
#include "game/player/NetworkManager.h"
#include "game/player/sandbox/PlayerColor.h"
#include "game/player/sandbox/PlayerMovement.h"
#include "game/player/sandbox/PlayerSpawner2.h"
#include "game/player/sandbox/RunInBackground.h"
#include "net/session/NetworkTemplates.h"
#include "support/Scenery.h"
#include "support/TestDevice.h"

namespace drennholt {

namespace {

using SandboxTest = DeviceTest;

TEST_F(SandboxTest, APawnSpawnsOnceWalksWhereTheCameraFacesAndChangesColour) {
    SceneObject& session = World().Create("Session");
    session.Add<NetworkManager>();
    session.Add<RunInBackground>();
    NetworkRunner::instance()->StartSinglePlayer("Sandbox");
    AddFloor();
    // Yaw 90 faces along +x; the pitch of 30 must not push the pawn into the floor or slow it.
    World().Create("Camera").Add<Camera>().Object().SetRotation(Euler(30, 90, 0));
    const auto wirePawn = [](SceneObject& object) {
        object.Add<NetworkObject>(Ownership::Personal);
        object.Add<CharacterController>();
        object.Add<PlayerMovement>();
        object.Add<PlayerColor>().meshRenderer =
            object.Add<MeshRenderer>(nullptr, std::make_shared<Material>());
    };
    const Template& pawn = Service<NetworkTemplates>().Add({"Pawn", wirePawn});
    // Two spawners, yet a single pawn may result.
    for (int count = 0; count < 2; ++count)
        World().Create("Spawner").Add<PlayerSpawner2>().playerPrefab = &pawn;
    device->Run(1.1);
    ASSERT_EQ(World().FindAll<PlayerMovement>().size(), 1);

    SceneObject& player = NetworkRunner::instance()->LocalPlayerObject()->Object();
    SceneObject& sign = World().Create("Sign", {2, 3, 4});
    sign.Add<FaceTargetYAxis>().targetTransform = player;
    Controls().Feed(KeyEvent{Key::E, true});
    Controls().Feed(KeyEvent{Key::W, true});
    device->Run(1);
    EXPECT_THAT(player.Position(), IsWithin(0.05f, Vec3(2, 1, 0)));
    EXPECT_NE(player.Get<MeshRenderer>()->Parts().front().material->color, kWhite);
    // The sign stands 4 behind the pawn's final place and 2 higher, but turns about the vertical
    // axis alone, so it ends up facing level along -z.
    EXPECT_THAT(sign.Forward(), IsWithin(0.1f, -kForward));
}

} // namespace

} // namespace drennholt
