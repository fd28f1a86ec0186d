#pragma once

#include "engine/scene/Ease.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace drennholt {

class Timeline;
using TweenTarget = Ref<const Referable>;

enum class Loop { Restart, Yoyo };
inline constexpr int kForever = -1;

/// A handle to a change over time. It plays from the moment it is made, whether or not the handle is kept,
/// and ends silently with its target. The default handle, like a tween of a missing target, does nothing.
///
///     TweenTo(ScaleOf(panel), Vec3(1), 0.3f).Eased(Ease::OutBack).Unscaled();
class Tween {
public:
    Tween() = default;
    /// `begin` runs when the tween first moves, after any delay; `apply` gets the eased progress.
    Tween(TweenTarget target, float duration, std::function<void(float)> apply,
          std::function<void()> begin = {});

    /// Out-quad unless told otherwise.
    Tween Eased(Ease ease) const;
    Tween Eased(Ease ease, float overshoot) const;
    /// The period is in seconds.
    Tween Eased(Ease ease, float amplitude, float period) const;
    /// Before the first loop only.
    Tween Delayed(float seconds) const;
    /// Each pass counts, so a yoyo of 2 ends where it began. Inside a sequence, `kForever` plays once.
    Tween Looped(int passes, Loop loop = Loop::Restart) const;
    /// Ignores the time scale. Inside a sequence, the sequence decides.
    Tween Unscaled(bool unscaled = true) const;
    Tween OnComplete(std::function<void()> callback) const;

    bool IsActive() const;
    /// With its delay and loops.
    float Duration() const;
    /// Leaves things as they are now, and calls nothing.
    void Kill() const;
    /// Jumps to the end, with every callback on the way. An endless loop is only killed.
    void Complete() const;

    /// Waits until it has completed or been killed.
    Wait operator co_await() const {
        return Until([tween = *this] { return !tween.IsActive(); });
    }

private:
    friend class Sequence;

    std::shared_ptr<Timeline> timeline;
};

/// Plays tweens and callbacks on one time line, and ends silently with its owner. Fill it in the frame in
/// which it is made, and set each tween's delay and loops before adding it.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(TweenTarget owner);

    /// After everything so far.
    Sequence Append(const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    /// Along with whatever was last appended.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float time, const Tween& tween) const;
    Sequence InsertCallback(float time, std::function<void()> callback) const;
};

/// Kills every tween of `target`, inside sequences too, and every sequence that it owns.
void KillTweens(const TweenTarget& target);

/// Something that a tween can read and write for as long as `target` lives.
template <class T>
struct Property {
    TweenTarget target;
    std::function<T()> get;
    std::function<void(T)> set;
};

/// `FieldOf(group, &CanvasGroup::alpha)`
template <class Owner, class T>
Property<T> FieldOf(std::type_identity_t<Ref<Owner>> owner, T Owner::* field) {
    return {owner, [=] { return (*owner).*field; }, [=](T value) { (*owner).*field = value; }};
}

/// `PropertyOf(slider, &Slider::Value, &Slider::SetValue)`
template <class Owner, class T>
Property<T> PropertyOf(std::type_identity_t<Ref<Owner>> owner, T (Owner::*get)() const,
                       void (Owner::*set)(T)) {
    return {owner, [=] { return ((*owner).*get)(); }, [=](T value) { ((*owner).*set)(value); }};
}

Property<Vec3> PositionOf(Ref<SceneObject> object);
Property<Vec3> LocalPositionOf(Ref<SceneObject> object);
Property<Vec3> ScaleOf(Ref<SceneObject> object);
/// These two turn the short way round.
Property<Quat> RotationOf(Ref<SceneObject> object);
Property<Quat> LocalRotationOf(Ref<SceneObject> object);
/// Angle by angle, so it can make a full turn.
Property<Vec3> LocalEulerOf(Ref<SceneObject> object);

/// Plays `curve(start, progress)` into a property; `start` is its value when the tween first moves.
template <class T, class Curve>
Tween TweenAlong(Property<T> property, float duration, Curve curve) {
    const auto start = std::make_shared<T>();
    return Tween(
        property.target, duration, [=, set = property.set](float t) { set(curve(*start, t)); },
        [=, get = property.get] { *start = get(); });
}

template <class T>
Tween TweenTo(Property<T> property, std::type_identity_t<T> end, float duration) {
    return TweenAlong(std::move(property), duration,
                      [end](const T& start, float t) { return t == 1 ? end : Lerp(start, end, t); });
}

/// Calls `show` on every step with the count so far.
Tween TweenCount(TweenTarget target, int from, int to, float duration, std::function<void(int)> show);

/// Knocks a property by `amount` and lets it spring back. `vibrato` is the number of swings a second, and
/// `elasticity`, from 0 to 1, how far each swings past the start.
Tween Punch(Property<Vec3> property, Vec3 amount, float duration, int vibrato = 10, float elasticity = 1);
Tween Punch(Property<Vec2> property, Vec2 amount, float duration, int vibrato = 10, float elasticity = 1);

/// Jolts a property `vibrato` times a second, by up to `strength` on each axis, and ends where it began. Each
/// jolt goes against the last, give or take `randomness` degrees.
Tween Shake(Property<Vec3> property, Vec3 strength, float duration, int vibrato = 10, float randomness = 90,
            bool fadeOut = true);
Tween Shake(Property<Vec2> property, Vec2 strength, float duration, int vibrato = 10, float randomness = 90,
            bool fadeOut = true);

} // namespace drennholt
