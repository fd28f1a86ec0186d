#pragma once

#include "engine/input/Key.h"
#include "engine/navigation/NavQuery.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"
#include "playtest/Wariness.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace drennholt {

class FirstPersonController;
class ItemObject;
class ItemSlot;

/// A player's hands and feet on the current device: all that it does goes in through `Controls()`, as a
/// window would feed it, and it writes no game state. Its verbs are routines to await inside a scenario's
/// script; one that cannot be done throws, which the frame logs as the device's error.
///
/// It finds its way by a mesh that it bakes of the scene as it stands when it is enabled. Call `Survey`
/// again once the ground has changed, as when a level has been built.
class Bot : public Component {
public:
    /// How near to a point counts as there, leaving height out.
    static constexpr float kNear = 0.45f;

    explicit Bot(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    /// This device's own player. Throws while it has none.
    FirstPersonController& Character() const;
    Vec3 Feet() const;

    /// Bakes the mesh again, from where the player stands.
    void Survey();

    // The verbs.

    /// Walks until its feet are within `near` of the point, or of the mesh's nearest place to it; or, when
    /// `until` is given, until that holds. In a hurry, as when the run clock is about to leave it behind, it
    /// walks on backwards past a smiler's stare, its eyes away from it, rather than wait for it to go.
    Task<void> WalkTo(Vec3 point, float near = kNear, std::function<bool()> until = {}, bool hurried = false);
    /// To the object with that tag, or else that name.
    Task<void> WalkTo(std::string tagOrName, float near = kNear);
    /// Turns the eyes to the point with the mouse, and gives it a frame to arrive.
    Task<void> LookAt(Vec3 point);
    Task<void> LookAt(std::string tagOrName);
    /// Down for one frame.
    Task<void> Press(Key key);
    void Hold(Key key) const;
    void Release(Key key) const;
    /// Lets go of the keys that walk, as after a verb that was stopped half-way: a routine stopped in a
    /// sidestep would leave it held, and every later walk would swing round its goal.
    void LetGo() const;
    /// Of the items lying in the world, the nearest by the way there (of those wanted, when that is given):
    /// walks to it, looks at it and takes it into the hot bar. Tries the next nearest when someone else was
    /// quicker, or when its hand does not reach the item from where its way ends. Gives the slot that now
    /// holds it, or none when there is nothing that it has a way to, or when `until` comes to hold on the
    /// way.
    Task<const ItemSlot*> PickUpNearest(std::function<bool(const ItemObject&)> wanted = {},
                                        std::function<bool()> until = {});
    /// Forgets which items its hand did not reach, as a survey does, to try them again.
    void ForgetOutOfReach() { outOfReach.clear(); }
    /// The shown widget whose object has that name, or whose label shows that text.
    Task<void> Tap(std::string nameOrText);

    /// How far it has to walk there: along the mesh, and on in a straight line from where it ends; infinite
    /// without a way.
    float WayTo(Vec3 point) const;
    /// Where to run from the pursuer: a place on the mesh away from it, whose way does not lead past it.
    /// None when there is no such place.
    std::optional<Vec3> Refuge(const SceneObject& pursuer) const;
    /// The nearest place by the way there that lies farther than `beyond` from `from`, and whose way never
    /// comes nearer to it than the feet are: the way round a body that has come to stand at its elbow in a
    /// doorway, say, and hems it in. None when there is no such place.
    std::optional<Vec3> WayOut(Vec3 from, float beyond) const;

    /// How long a verb may take before the bot gives up.
    double patience = 45;
    /// Walks as a careful player does: round a hound's territory, the bacteria's goo and the floor under a
    /// ceiling hider, leaving what lies there; eyes away from a smiler until it goes, or backwards past it
    /// when waiting would leave the run clock too short for the rest of the way; running away from whatever
    /// comes for it, and on with the errand once it has given up. Off, it goes wherever it is sent.
    bool wary = true;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Bakes again what has changed since the last bake: all of it once a mine that it went round has gone
    /// off, as the way past it may be the only way on; the way round the dangers once they have moved.
    void KeepSurveyed();
    /// Bakes the mesh that goes round the dangers that it knows of, from what `Survey` baked.
    void SurveyDangers(std::vector<Shape> shapes);
    /// The dangers that its way goes round: those that it knows of, but one that it stands in already, which
    /// it can only leave.
    std::vector<Danger> DangersToBake() const;
    /// The item that the interaction ray rests on, which a press would take; none without.
    const ItemObject* AimedItem() const;
    /// The nearest enemy's body near enough to stand in its way; none without.
    const SceneObject* BodyInTheWay() const;
    /// Round the dangers where there is such a way, and else straight through; and on the finer mesh where
    /// the coarse one has no way from the feet to the point.
    NavPath PathTo(Vec3 point) const;
    /// The mesh of finer cells, baked the first time that it is wanted after each `Survey`; none while it
    /// walks round no mine, as it is a mine's berth that closes the narrow ways that a player finds.
    const NavQuery* FinePaths() const;
    /// Whether the feet are near enough to a mine that the way past it must be kept to closely.
    bool NearMine() const;
    /// `WayTo`, but infinite where the only way goes over a patch of danger, such as goo in a doorway, or
    /// where no way comes within reach of the point.
    float WayRoundTo(Vec3 point) const;
    /// Whether the point is on or near a patch of danger.
    bool NearPatch(Vec3 point) const;
    enum class Step { Arrived, Walking, Waiting, Fleeing };
    /// A step towards the next corner of the path: the look swings that way, and W is held. Or, when that
    /// way would meet a smiler's stare, a wait with its back to it, or in a hurry a step backwards along the
    /// way; or, while something comes for it, a sprint away from it, if the clock leaves time for it.
    Step Stride(Vec3 goal, float near, bool hurried);
    /// Level, along the way.
    void TurnTo(Vec3 way) const;
    void Turn(float right, float up) const;
    SceneObject* Find(std::string_view tagOrName) const;
    [[noreturn]] void GiveUp(std::string_view what) const;

    std::string name;
    /// What killed it, as the player list said when its body came back: the round's end writes "left
    /// behind" over what the enemy wrote.
    std::string causeOfDeath;
    std::unique_ptr<NavQuery> paths;
    /// The same ground with the dangers blocked off; none while there are none.
    std::unique_ptr<NavQuery> warePaths;
    std::vector<Danger> bakedDangers;
    /// Where the items lay that its hand did not reach from where the mesh took it, until it surveys again.
    std::vector<Vec3> outOfReach;
    /// Where an enemy stood in its way, which its way goes round until then.
    Danger bodyInTheWay;
    double roundBodyUntil = 0;
    /// Where the mines lay that the mesh goes round.
    std::vector<Vec3> bakedMines;
    /// Where the last survey was baked from, for the finer mesh to cover the same ground.
    Vec3 surveyedFrom{};
    /// The same ground in cells fine enough to keep the narrow way open past a mine in a corridor, which the
    /// usual cells close; dear to bake, so only once a way is wanted that the usual mesh does not have.
    mutable std::unique_ptr<NavQuery> finePaths;
    mutable bool fineBaked = false;
    /// Where it runs to, and until when that holds before it looks again.
    std::optional<Vec3> refuge;
    double refugeUntil = 0;
};

} // namespace drennholt
