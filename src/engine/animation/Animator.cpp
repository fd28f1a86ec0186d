/*
 * Runs a controller's layers as state machines over one shared array of parameter values. Setters
 * write to that array by name or index, Advance lets the layers step on it and then clears the
 * triggers, and ModifyPose lays the layers' poses over each other. OnCreate has to find or add the
 * rig and register with it before any of this shows on the body.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Names.h"
#include "engine/core/Log.h"

namespace drennholt {

// `values` is sized through the member `controller`, which must therefore stay declared before it.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller(std::move(controller)), values(Parameters().size()) {
    for (const AnimatorController::Layer& layer : Controller().layers)
        layers.emplace_back(Controller(), layer);
}

void Animator::OnCreate() {
    rig = Object().Get<Rig>();
    if (!rig)
        rig = Object().Add<Rig>(controller->skeleton);
    // Compares addresses, not contents: two skeletons with equal bones still count as different.
    if (&rig->GetSkeleton() != controller->skeleton.get())
        throw std::logic_error("The controller was made for another skeleton than the rig's");
    rig->AddModifier(*this, Order::Animator);
}

// A parameter of the right name but another kind counts as missing, so reading a Real through
// GetBool logs an error and gives false.
std::optional<int> Animator::Find(std::string_view name, Kind kind) const {
    const auto index = IndexByName(controller->parameters, name, &AnimatorParameter::name);
    return index && controller->parameters[*index].kind == kind ? index : std::nullopt;
}

std::optional<int> Animator::FindOrComplain(std::string_view name, Kind kind) const {
    const auto index = Find(name, kind);
    if (!index)
        LogError("{} has no {} parameter \"{}\"", Describe(), EnumName(kind), name);
    return index;
}

void Animator::Set(std::string_view name, Kind kind, double value) {
    if (const auto index = FindOrComplain(name, kind))
        SetValue(*index, value);
}

double Animator::Get(std::string_view name, Kind kind) const {
    const auto index = FindOrComplain(name, kind);
    return index ? values[*index] : 0;
}

void Animator::SetValue(int parameter, double value) {
    // at() throws for an index out of range, before the unchecked access below. Setting a trigger
    // to 0 sends no signal, while firing it twice sends two.
    const double before = std::exchange(values.at(parameter), value);
    if (Parameters()[parameter].kind != Kind::Trigger) {
        if (value != before)
            changed(parameter);
    } else if (value != 0) {
        triggered(parameter);
    }
}

void Animator::Play(std::string_view state, float fade, float phase) {
    // none_of stops at the first layer whose Play succeeds, so later layers with a state of that
    // name are left alone.
    if (std::ranges::none_of(layers, [&](StateMachine& layer) { return layer.Play(state, fade, phase); }))
        LogError("{} has no state \"{}\"", Describe(), state);
    // There is no rig before OnCreate.
    if (rig)
        rig->Invalidate();
}

bool Animator::IsIn(std::string_view state) const {
    return std::ranges::any_of(layers,
                               [state](const StateMachine& layer) { return layer.State().name == state; });
}

void Animator::Advance(float seconds) {
    std::vector<std::string_view> events;
    for (StateMachine& layer : layers)
        layer.Advance(seconds, values, events);
    // Cleared after all layers have stepped, so one trigger can serve several of them. One fired
    // by a listener below comes after this and lasts until the next Advance.
    for (std::size_t parameter = 0; parameter < values.size(); ++parameter)
        if (Parameters()[parameter].kind == Kind::Trigger)
            values[parameter] = 0;

    // Last of all, since whoever hears one may fire a trigger or play another state.
    for (const std::string_view message : events)
        for (Ref<SceneObject> object = Object(); object; object = object ? object->Parent() : nullptr)
            object->Send(message);
}

void Animator::ModifyPose(Pose& pose) {
    // The order of the layers counts: a later one works on the pose the earlier ones have left.
    for (StateMachine& layer : layers)
        layer.Apply(pose);
}

} // namespace drennholt
