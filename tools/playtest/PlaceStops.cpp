/*
 * Makes the stops that picture the lab from fixed points, and appends those of the levels. A lab
 * stop carries a closure that builds its scene only when it is run: the lab is wired first, since
 * the later steps work on it, then the portal and the colleague are set up, and the camera comes
 * last with what depends on it.
 */
#include "content/places/Lab.h"
#include "content/places/LabVisit.h"
#include "content/places/Portal.h"
#include "engine/animation/Animator.h"
#include "engine/model/Model.h"
#include "game/player/FollowPlayerEye.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

enum class Flashlight { Off, On };
enum class Portal { Shut, Open };

void SeatColleague(SceneObject& lab) {
    // The seat is used without a test, so the lab must have it. The animator arrives with the
    // model, and can be told to type only after that.
    SceneObject& colleague = lab.FindChild("ComputerSeat")->AddChild("Colleague");
    AddModel(colleague, "employee");
    colleague.Get<Animator>()->SetBool("Typing", true);
}

/// Doors open and the eye turns for the camera as they would for a player.
TourStop InLab(std::string_view name, Vec3 eyes, Vec3 target, Flashlight flashlight = Flashlight::Off,
               Portal portal = Portal::Shut) {
    const auto setUp = [=] {
        SceneObject& lab = WireLab(World());
        OpenLabToVisitors(lab);
        if (portal == Portal::Open)
            StandPortalOpen(lab, RoomLevel::Level0);
        SeatColleague(lab);
        Camera& camera = AddCamera(eyes, target);
        // No player is here for the eye to follow, so it is given the camera's object instead.
        FollowPlayerEye::instance()->currentTarget = camera.Object();
        if (flashlight == Flashlight::On)
            AddFlashlight(camera);
    };
    return {fmt::format("place-lab-{}", name), setUp, 3.5};
}

} // namespace

std::vector<TourStop> PlaceStops() {
    std::vector<TourStop> stops = {
        InLab("portal", {-1.2f, 1.65f, -2.2f}, {0.4f, 2.2f, 6}),
        InLab("portal-open", {1.6f, 1.65f, 2.2f}, {0.4f, 1.9f, 9}, Flashlight::Off, Portal::Open),
        InLab("computer", {-3.4f, 1.65f, -1.6f}, {-6.6f, 1.2f, 0.9f}),
        InLab("lockers", {2.5f, 1.65f, 1.5f}, {-1.2f, 1.9f, -6}),
        InLab("sales-door", {0.5f, 1.65f, -3}, {7, 1.9f, 0.5f}),
        InLab("sales-hatch", {9, 1.65f, 0.4f}, {14, 1.6f, -1.4f}),
        InLab("tunnel", {0.6f, 1.65f, 8}, {0, 1.5f, 22}),
        InLab("tunnel-end", {-0.7f, 1.65f, 15.5f}, {0.2f, 1.2f, 22}, Flashlight::On),
    };
    std::ranges::move(LevelStops(), std::back_inserter(stops));
    return stops;
}

} // namespace drennholt
