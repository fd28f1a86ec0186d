/*
 * Stages six ragdolls in a row and leaves them falling, lying or partly risen for three tour
 * stops. LineUp builds the scene for all three; LieDown adds the fall and the settling, and
 * ShowRising starts from there.
 */
#include "engine/animation/Ragdoll.h"
#include "engine/model/Model.h"
#include "engine/physics/BoxCollider.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

constexpr int kBodies = 6;
constexpr float kSpacing = 1.7f;
constexpr float kRiseSeconds = 0.8f;
constexpr double kSettleSeconds = 3;

/// A row of employees on a floor, from left to right, seen from `pitch` degrees above.
std::vector<Ragdoll*> LineUp(float pitch) {
    World().Create("Floor", -kUp / 2.0f).Add<BoxCollider>(Vec3(50, 1, 50));
    std::vector<Ragdoll*> row;
    for (int index = 0; index < kBodies; ++index) {
        SceneObject& object = World().Create("Employee", -kRight * kSpacing * static_cast<float>(index));
        AddModel(object, "employee");
        row.push_back(&object.Add<Ragdoll>("person"));
    }
    // The bodies stand from 0 to -8.5 along the row, and the bounds add half a gap at each end:
    // -9.35 to 0.85.
    AddStudio({{kSpacing * (0.5f - kBodies), 0, -1}, {kSpacing / 2, 2, 1}}, 0, pitch);
    RunFor(0);
    return row;
}

void Die(Ragdoll& ragdoll) {
    ragdoll.Fall();
    ragdoll.FadeMusclePower(0.1f, 0.75f);
}

/// As a strip of film: the body on the right began first.
void ShowFalling() {
    const std::vector<Ragdoll*> row = LineUp(15);
    // The run after each start sets the phases apart: at the end index 5 has fallen for 1.32
    // seconds and index 0 for 0.22.
    for (int index = kBodies - 1; index >= 0; --index) {
        Die(*row[index]);
        RunFor(0.22);
    }
}

std::vector<Ragdoll*> LieDown(float pitch) {
    std::vector<Ragdoll*> row = LineUp(pitch);
    for (Ragdoll* ragdoll : row)
        Die(*ragdoll);
    RunFor(kSettleSeconds);
    return row;
}

void ShowRising() {
    const std::vector<Ragdoll*> row = LieDown(15);
    for (int index = kBodies - 1; index >= 0; --index) {
        row[index]->StandUp(kRiseSeconds);
        // An eighth of the rise, 0.1 seconds, so even the first to start is only 0.6 seconds into
        // its 0.8 at the end.
        RunFor(kRiseSeconds / (kBodies + 2));
    }
}

} // namespace

std::vector<TourStop> RagdollStops() {
    return {{"ragdoll-falling", ShowFalling},
            {"ragdoll-fallen", [] { LieDown(45); }},
            {"ragdoll-rising", ShowRising}};
}

} // namespace drennholt
