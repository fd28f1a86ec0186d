#pragma once

#include "engine/animation/Rig.h"
#include "engine/animation/StateMachine.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace drennholt {

/// Plays a controller on the rig of its object, and adds the rig if there is none. A clip's events are sent
/// as messages to the object and to every object above it.
class Animator : public PoseModifier {
public:
    using Kind = AnimatorParameter::Kind;

    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *controller; }

    bool Has(std::string_view name, Kind kind) const { return Find(name, kind).has_value(); }

    // A parameter that the controller lacks is logged as an error, and reads as 0. All start at 0.
    void SetBool(std::string_view name, bool value) { Set(name, Kind::Bool, value); }
    void SetInteger(std::string_view name, int value) { Set(name, Kind::Integer, value); }
    void SetReal(std::string_view name, float value) { Set(name, Kind::Real, value); }
    /// Every layer sees it in the next animation stage. Then it is gone, used or not.
    void SetTrigger(std::string_view name) { Set(name, Kind::Trigger, 1); }
    bool GetBool(std::string_view name) const { return Get(name, Kind::Bool) != 0; }
    int GetInteger(std::string_view name) const { return RoundToInt(Get(name, Kind::Integer)); }
    float GetReal(std::string_view name) const { return static_cast<float>(Get(name, Kind::Real)); }

    // The same by index, for whoever copies one animator to another. A bool is 0 or 1; 1 fires a trigger.
    std::span<const AnimatorParameter> Parameters() const { return controller->parameters; }
    double Value(int parameter) const { return values.at(parameter); }
    void SetValue(int parameter, double value);

    /// Goes straight to a state, in the first layer that has it; from there the transitions apply as ever.
    /// `fade` is in seconds, `phase` a fraction of the clip.
    void Play(std::string_view state, float fade = 0, float phase = 0);
    /// Whether some layer is in that state, or fading into it.
    bool IsIn(std::string_view state) const;

    void Advance(float seconds) override;
    void ModifyPose(Pose& pose) override;

    /// A trigger has been fired: its index in `Parameters`.
    Signal<int> triggered;
    /// Any other parameter has been given a new value.
    Signal<int> changed;

private:
    void OnCreate() override;

    std::optional<int> Find(std::string_view name, Kind kind) const;
    std::optional<int> FindOrComplain(std::string_view name, Kind kind) const;
    void Set(std::string_view name, Kind kind, double value);
    double Get(std::string_view name, Kind kind) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<double> values;
    std::vector<StateMachine> layers;
    Ref<Rig> rig;
};

} // namespace drennholt
