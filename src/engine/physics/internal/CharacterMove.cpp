#include "engine/physics/internal/CharacterMove.h"

#include <array>

namespace drennholt {

namespace {

constexpr int kMostSlides = 6;
constexpr int kMostPushes = 3;
constexpr float kLeastMotion = 1e-5f;
/// Ground no further than this below the feet is being stood on.
constexpr float kGroundReach = 4 * kSweepSlop;
/// Steeper than about 75 degrees is a wall or a ceiling, even when it takes some weight.
constexpr float kLeastSupportY = 0.25f;
/// So that a slope or step of exactly the limit is within it.
constexpr float kSlopeAllowance = 0.01f;
constexpr float kStepAllowance = 0.005f;
/// How far beyond an edge to look for its tread: close for a thin board, further for a worn or round edge.
constexpr std::array kTreadInsets{0.01f, 0.06f};

/// The surfaces that a slide has run into, by their normals.
class Planes {
public:
    void Add(Vec3 normal) { normals[count++] = normal; }

    /// The motion most like `wanted` that goes into none of them: along one, along the crease of two, or
    /// none.
    Vec3 Allow(Vec3 wanted) const {
        if (IsClear(wanted))
            return wanted;
        Vec3 best{};
        const auto consider = [&](Vec3 motion) {
            if (LengthSquared(motion) > LengthSquared(best) && IsClear(motion))
                best = motion;
        };
        for (int first = 0; first < count; ++first) {
            consider(Along(normals[first], Along(normals[first], wanted)));
            for (int second = 0; second < first; ++second) {
                const Vec3 crease = Normalized(glm::cross(normals[first], normals[second]));
                consider(crease * glm::dot(wanted, crease));
            }
        }
        return best;
    }

private:
    /// Done twice, this also removes what rounding leaves of a motion that was nearly head on.
    static Vec3 Along(Vec3 normal, Vec3 motion) { return motion - normal * glm::dot(motion, normal); }

    bool IsClear(Vec3 motion) const {
        const float tolerance = Length(motion) * kParallelTolerance / 2;
        return std::all_of(normals.begin(), normals.begin() + count,
                           [&](Vec3 normal) { return glm::dot(motion, normal) >= -tolerance; });
    }

    std::array<Vec3, kMostSlides> normals{};
    int count = 0;
};

} // namespace

CharacterMove::CharacterMove(const CharacterController& character, const Capsule& start)
    : origin(start.a), capsule(start.Moved(-origin)), stepOffset(std::max(character.stepOffset, 0.0f)),
      leastWalkableY(
          std::max(std::cos(glm::radians(character.slopeLimit + kSlopeAllowance)), kLeastSupportY)),
      bodyLayers(character.bodyLayers), surroundings(character, origin, Surroundings::Of::Everything) {}

void CharacterMove::Run(Vec3 motion, bool wasGrounded) {
    GetFree(motion);
    freedAt = progress.position;

    const bool rising = motion.y > 0;
    if (rising)
        Slide(kUp * motion.y, [](const Hit&) { return false; });
    // A body that still holds it, against a wall or in a corner, must not hold it for good: it walks out. A
    // wall or a door that holds it stays, and it walks only along it or away.
    surroundings.SetAsideBodiesThatHold(Here(), bodyLayers);
    Walk(Horizontal(motion), wasGrounded && !rising);
    surroundings.Restore();
    if (rising)
        return;
    Fall(-motion.y);
    if (!progress.contacts.below)
        KeepToGround(wasGrounded ? stepOffset + kGroundReach : kGroundReach);
}

/// Being pushed out of one thing is a slide like any other, so nothing can shove a character through a wall.
void CharacterMove::GetFree(Vec3 motion) {
    const Vec3 stuckAt = progress.position;
    for (int push = 0; push < kMostPushes; ++push) {
        const std::vector<Vec3> ways = surroundings.WaysOut(Here());
        if (ways.empty())
            break;
        const Vec3 start = progress.position;
        for (const Vec3 way : ways) {
            const Vec3 direction = Normalized(way);
            const float left = Length(way) - glm::dot(progress.position - start, direction);
            if (left > 0)
                Slide(direction * left, [](const Hit&) { return false; });
        }
    }
    // Held in a corner by a body alone, it would only drift back along a wall as far as it walks out. A wall
    // or a door that holds it too goes on pushing it.
    const bool drifted = glm::dot(progress.position - stuckAt, Horizontal(motion)) < 0;
    if (drifted && surroundings.IsHeldByBodiesAlone(Here(), bodyLayers))
        progress.position = stuckAt;
    progress.contacts = {};
}

void CharacterMove::Walk(Vec3 motion, bool mayStep) {
    const Progress before = progress;
    SlideAlong(motion);
    const auto headway = [&] { return glm::dot(progress.position - before.position, Normalized(motion)); };
    const float plainHeadway = headway();
    if (!mayStep || plainHeadway >= Length(motion) - kLeastMotion)
        return;

    Progress plain = std::exchange(progress, before);
    if (!StepUp(motion) || headway() <= plainHeadway + kLeastMotion)
        progress = std::move(plain);
}

/// Ground that can be walked on lifts the motion and takes nothing from its pace. Anything steeper is as good
/// as an upright wall.
void CharacterMove::SlideAlong(Vec3 motion) {
    Planes walls;
    Planes everything;
    std::optional<Vec3> ground;
    for (int slide = 0; slide < kMostSlides; ++slide) {
        Vec3 next = walls.Allow(motion);
        if (ground)
            next.y = std::max(-glm::dot(*ground, next) / ground->y, 0.0f);
        const auto hit = Advance(everything.Allow(next));
        if (!hit)
            return;
        motion *= 1 - hit->fraction;

        const Vec3 upright = Normalized(Horizontal(hit->normal));
        if (IsWalkable(hit->normal))
            ground = hit->normal;
        else
            walls.Add(upright);
        everything.Add(IsWalkable(hit->normal) || hit->normal.y < 0 ? hit->normal : upright);
    }
}

bool CharacterMove::StepUp(Vec3 motion) {
    const float highestTread = GroundHeight() + stepOffset + kStepAllowance;
    const float startY = progress.position.y;
    Advance(kUp * (stepOffset + kStepAllowance));
    progress.contacts.above = false;
    SlideAlong(motion);
    const auto landing = Advance(kUp * (startY - progress.position.y - kGroundReach));
    return landing && landing->point.y <= highestTread && GivesFooting(*landing);
}

void CharacterMove::Fall(float distance) {
    const Vec3 start = progress.position;
    bool& below = progress.contacts.below;
    Slide(kUp * -distance, [&](const Hit& hit) {
        const bool landed = GivesFooting(hit);
        below |= landed || hit.normal.y >= kLeastSupportY;
        return landed;
    });

    // Wedged between two walls, it has to count as standing, or it could never jump out.
    below |= distance > kGroundReach && Distance(start, progress.position) < kSweepSlop;
}

void CharacterMove::KeepToGround(float reach) {
    const auto hit = surroundings.Sweep(Here(), kUp * -reach);
    if (!hit || !GivesFooting(*hit))
        return;
    progress.position.y -= reach * hit->fraction;
    progress.contacts.below = true;
    NoteTouch(*hit);
}

template <class StopsAt>
void CharacterMove::Slide(Vec3 motion, StopsAt stopsAt) {
    Planes planes;
    for (int slide = 0; slide < kMostSlides; ++slide) {
        const auto hit = Advance(planes.Allow(motion));
        if (!hit || stopsAt(*hit))
            return;
        motion *= 1 - hit->fraction;
        planes.Add(hit->normal);
    }
}

std::optional<CharacterMove::Hit> CharacterMove::Advance(Vec3 motion) {
    if (Length(motion) < kLeastMotion)
        return std::nullopt;
    const auto hit = surroundings.Sweep(Here(), motion);
    progress.position += motion * (hit ? hit->fraction : 1);
    if (hit)
        NoteTouch(*hit);
    return hit;
}

void CharacterMove::NoteTouch(const Hit& hit) {
    if (hit.normal.y <= -kLeastSupportY)
        progress.contacts.above = true;
    else if (hit.normal.y < kLeastSupportY)
        progress.contacts.sides = true;

    // Listeners hear of what is underfoot last, so that it has the last word.
    std::erase_if(progress.touches, [&](const Touch& touch) { return touch.collider == hit.collider; });
    progress.touches.push_back({hit.collider, {hit.point + origin, hit.normal}});
}

/// A round foot meets the edge of a step at a slant, so an edge is judged by the tread beyond it.
bool CharacterMove::GivesFooting(const Hit& hit) {
    if (IsWalkable(hit.normal))
        return true;
    const float heightOnFoot = capsule.radius * (1 - hit.normal.y);
    if (hit.normal.y <= 0 || heightOnFoot > stepOffset + kStepAllowance)
        return false;

    const Vec3 inward = -Normalized(Horizontal(hit.normal));
    return std::ranges::any_of(kTreadInsets, [&](float inset) {
        const float rise = inset / leastWalkableY;
        const auto tread = surroundings.Trace(hit.point + inward * inset + kUp * rise, kUp * -2.0f * rise);
        return tread && IsWalkable(tread->normal);
    });
}

/// On an edge, the ground is higher than the soles.
float CharacterMove::GroundHeight() {
    const auto hit = surroundings.Sweep(Here(), kUp * -stepOffset);
    return hit && GivesFooting(*hit) ? hit->point.y : progress.position.y - capsule.radius;
}

} // namespace drennholt
