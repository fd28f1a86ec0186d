/*
 * Builds tweens and sequences as thin handles on a shared timeline, which does the playing. The
 * setters change that timeline and return a copy of the handle, so calls chain; on an empty handle
 * they do nothing. A sequence is a timeline with no change of its own that grows as others are
 * placed on it. The property functions pair a getter with a setter for `TweenAlong`, and punches
 * and shakes are lists of offsets that `Wobble` walks through.
 */
#include "engine/scene/Tween.h"

#include "engine/scene/Device.h"
#include "engine/scene/Timeline.h"

namespace drennholt {

Tween::Tween(TweenTarget target, float duration, std::function<void(float)> apply,
             std::function<void()> begin) {
    if (!target)
        return;
    timeline = Timeline::Play(std::move(target));
    timeline->duration = std::max(duration, 0.0f);
    timeline->apply = std::move(apply);
    timeline->begin = std::move(begin);
}

Tween Tween::Eased(Ease ease) const {
    return Eased(ease, Easing().overshootOrAmplitude);
}

Tween Tween::Eased(Ease ease, float overshoot) const {
    if (timeline)
        timeline->easing = {ease, overshoot};
    return *this;
}

Tween Tween::Eased(Ease ease, float amplitude, float period) const {
    Eased(ease, amplitude);
    // The easing counts its period in lengths of one pass: 0.3 s in a 1.5 s tween becomes 0.2.
    if (timeline && timeline->duration > 0 && period > 0)
        timeline->easing.period = static_cast<float>(period / timeline->duration);
    return *this;
}

Tween Tween::Delayed(float seconds) const {
    if (timeline)
        timeline->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::Looped(int passes, Loop loop) const {
    if (timeline) {
        timeline->passes = passes < 0 ? kForever : std::max(passes, 1);
        timeline->loop = loop;
    }
    return *this;
}

Tween Tween::Unscaled(bool unscaled) const {
    if (timeline)
        timeline->unscaled = unscaled;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    // A tween that is over would never call it.
    if (IsActive())
        timeline->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    return timeline && timeline->IsAlive() && !timeline->finished;
}

float Tween::Duration() const {
    return timeline ? static_cast<float>(timeline->TotalLength()) : 0;
}

void Tween::Kill() const {
    if (timeline)
        timeline->killed = true;
}

void Tween::Complete() const {
    // A callback may give this very handle a new tween.
    const Tween completed = *this;
    if (IsActive() && timeline->passes != kForever)
        timeline->Seek(timeline->TotalLength());
    // `Seek` leaves `elapsed` as it was, so without the kill the player would show the earlier
    // state again in the next frame.
    completed.Kill();
}

Sequence::Sequence(TweenTarget owner) : Tween(std::move(owner), 0, nullptr) {}

Sequence Sequence::Append(const Tween& tween) const {
    return AppendInterval(0).Join(tween);
}

// `Join` starts at `lastAppendedAt`, here the start of the gap: at a length of 2, an interval of
// 0.5 makes it 2.5, and a joined tween starts at 2. `Append` uses a gap of 0 to bring that mark to
// the end.
Sequence Sequence::AppendInterval(float seconds) const {
    if (timeline) {
        timeline->lastAppendedAt = timeline->duration;
        timeline->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

// The callback hangs on an empty sequence, which has no length and so completes the moment it is
// reached.
Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    return timeline ? Append(Sequence(timeline->target).OnComplete(std::move(callback))) : *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    return Insert(timeline ? static_cast<float>(timeline->lastAppendedAt) : 0, tween);
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
    // A tween that cannot be placed is killed, or the device would play it on its own.
    if (IsActive() && tween.timeline)
        timeline->Place(std::max(time, 0.0f), tween.timeline);
    else
        tween.Kill();
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> callback) const {
    return timeline ? Insert(time, Sequence(timeline->target).OnComplete(std::move(callback))) : *this;
}

namespace {

// Naming both types lets the member pointers of `Transform` convert to ones of `SceneObject`;
// deduction would make `Transform` the owner.
template <class T>
Property<T> PoseOf(Ref<SceneObject> object, T (Transform::*get)() const, void (Transform::*set)(T)) {
    return PropertyOf<SceneObject, T>(std::move(object), get, set);
}

// At least 2, so that one offset is left: 0.1 s at 10 a second gives 1, raised to 2.
int SwingCount(float duration, int vibrato) {
    return std::max(static_cast<int>(duration * static_cast<float>(vibrato)), 2);
}

/// Visits each offset from the property's start in turn, and then comes back.
template <class T>
Tween Wobble(Property<T> property, std::vector<Vec3> offsets, float duration) {
    offsets.insert(offsets.begin(), Vec3(0));
    offsets.emplace_back(0);
    const auto curve = [offsets = std::move(offsets)](const T& start, float t) {
        // With 4 offsets there are 6 points and 5 legs: progress 0.5 is 2.5 along, so halfway in
        // time through leg 2. At 1 the cap keeps to leg 4, so `leg + 1` stays in range.
        const float along = Clamp01(t) * static_cast<float>(offsets.size() - 1);
        const std::size_t leg = std::min(static_cast<std::size_t>(along), offsets.size() - 2);
        return start + T(Lerp(offsets[leg], offsets[leg + 1], Easing()(along - static_cast<float>(leg))));
    };
    // Linear overall, so that each leg takes the same time; the easing is within the legs.
    return TweenAlong(std::move(property), duration, curve).Eased(Ease::Linear);
}

// Each offset shrinks and every other one points back: 5 swings at full elasticity give 1, -0.8,
// 0.6 and -0.4 times `amount`.
std::vector<Vec3> PunchOffsets(Vec3 amount, int swings, float elasticity) {
    std::vector<Vec3> offsets;
    for (int swing = 0; swing < swings - 1; ++swing) {
        const float left = 1 - static_cast<float>(swing) / static_cast<float>(swings);
        offsets.push_back(amount * left * (swing % 2 == 0 ? 1 : -Clamp01(elasticity)));
    }
    return offsets;
}

std::vector<Vec3> ShakeOffsets(Vec3 strength, int swings, float randomness, bool fadeOut) {
    std::vector<Vec3> offsets;
    float heading = Rng().Range(0.0f, 360.0f);
    for (int swing = 0; swing < swings - 1; ++swing) {
        heading += 180 + Rng().Range(-randomness, randomness);
        const float depth = strength.z == 0 ? 0 : Rng().Range(-randomness, randomness);
        const float left = fadeOut ? 1 - static_cast<float>(swing) / static_cast<float>(swings) : 1;
        offsets.push_back(Euler(0, depth, heading) * kRight * strength * left);
    }
    return offsets;
}

} // namespace

Property<Vec3> PositionOf(Ref<SceneObject> object) {
    return PoseOf(object, &Transform::Position, &Transform::SetPosition);
}

Property<Vec3> LocalPositionOf(Ref<SceneObject> object) {
    return PoseOf(object, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

Property<Vec3> ScaleOf(Ref<SceneObject> object) {
    return PoseOf(object, &Transform::LocalScale, &Transform::SetLocalScale);
}

Property<Quat> RotationOf(Ref<SceneObject> object) {
    return PoseOf(object, &Transform::Rotation, &Transform::SetRotation);
}

Property<Quat> LocalRotationOf(Ref<SceneObject> object) {
    return PoseOf(object, &Transform::LocalRotation, &Transform::SetLocalRotation);
}

Property<Vec3> LocalEulerOf(Ref<SceneObject> object) {
    // The angles are read once, when the tween begins, and then change as plain numbers, so 0 to
    // 360 is a full turn although both ends are the same rotation.
    return {object, [object] { return EulerAngles(object->LocalRotation()); },
            [object](Vec3 angles) { object->SetLocalRotation(Euler(angles)); }};
}

Tween TweenCount(TweenTarget target, int from, int to, float duration, std::function<void(int)> show) {
    // In double, since a float cannot hold every int above 16,777,216.
    return {std::move(target), duration,
            [from, to, show = std::move(show)](float t) { show(RoundToInt(Lerp<double>(from, to, t))); }};
}

Tween Punch(Property<Vec3> property, Vec3 amount, float duration, int vibrato, float elasticity) {
    return Wobble(std::move(property), PunchOffsets(amount, SwingCount(duration, vibrato), elasticity),
                  duration);
}

Tween Punch(Property<Vec2> property, Vec2 amount, float duration, int vibrato, float elasticity) {
    return Wobble(std::move(property), PunchOffsets({amount, 0}, SwingCount(duration, vibrato), elasticity),
                  duration);
}

Tween Shake(Property<Vec3> property, Vec3 strength, float duration, int vibrato, float randomness,
            bool fadeOut) {
    // The jolts are drawn here, once, so each pass of a looped shake repeats them.
    const int swings = SwingCount(duration, vibrato);
    return Wobble(std::move(property), ShakeOffsets(strength, swings, randomness, fadeOut), duration);
}

Tween Shake(Property<Vec2> property, Vec2 strength, float duration, int vibrato, float randomness,
            bool fadeOut) {
    const int swings = SwingCount(duration, vibrato);
    return Wobble(std::move(property), ShakeOffsets({strength, 0}, swings, randomness, fadeOut), duration);
}

} // namespace drennholt
