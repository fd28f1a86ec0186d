/*
 * Carries an animator's parameters from the state authority to the other peers, through one
 * networked float for each. A change on the animator leads to `Match`, which writes the property
 * on the authority and elsewhere puts the property's value back; a changed property leads to
 * `ShowAll`. Triggers stay out of both paths and travel as an RPC with the parameter's index.
 */
#include "net/session/NetworkAnimator.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr double kStepsPerUnit = 32;

} // namespace

NetworkAnimator::NetworkAnimator(Animator& animator) : animator(animator) {
    // One for each parameter, triggers included, so that an index means the same in both lists.
    for (std::size_t left = animator.Parameters().size(); left > 0; --left)
        values.emplace_back(this, "parameter", &NetworkAnimator::OnValueChanged);
}

void NetworkAnimator::SetTrigger(std::string_view name) {
    if (!HasStateAuthority() || !animator->Has(name, Animator::Kind::Trigger)) {
        animator->SetTrigger(name);
        return;
    }
    const auto parameters = animator->Parameters();
    TriggerRpc(
        static_cast<int>(std::ranges::find(parameters, name, &AnimatorParameter::name) - parameters.begin()));
}

void NetworkAnimator::OnTrigger(int parameter) {
    // The index comes from another peer, so it is checked before it is used.
    if (animator && parameter >= 0 && parameter < std::ssize(values) && IsTrigger(parameter))
        animator->SetValue(parameter, 1);
}

void NetworkAnimator::OnSpawned() {
    animator->changed.Connect(this, &NetworkAnimator::Match);
    for (int parameter = 0; parameter < std::ssize(values); ++parameter)
        Match(parameter);
}

void NetworkAnimator::OnValueChanged() {
    if (!HasStateAuthority())
        ShowAll();
}

bool NetworkAnimator::IsTrigger(int parameter) const {
    return animator->Parameters()[parameter].kind == Animator::Kind::Trigger;
}

void NetworkAnimator::Match(int parameter) {
    if (!IsSpawned() || IsTrigger(parameter))
        return;
    // A real of 0.3 becomes 9.6 steps, is rounded to 10 and travels as 0.3125.
    if (HasStateAuthority())
        values[parameter] =
            static_cast<float>(std::round(animator->Value(parameter) * kStepsPerUnit) / kStepsPerUnit);
    else
        Show(parameter);
}

void NetworkAnimator::Show(int parameter) {
    if (animator && !IsTrigger(parameter))
        animator->SetValue(parameter, values[parameter]);
}

void NetworkAnimator::ShowAll() {
    for (int parameter = 0; parameter < std::ssize(values); ++parameter)
        Show(parameter);
}

} // namespace drennholt
