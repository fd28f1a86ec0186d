#pragma once

#include "engine/animation/AnimatorController.h"

#include <span>
#include <string_view>
#include <vector>

namespace drennholt {

/// One layer of an animator at play. The controller must outlive it.
class StateMachine {
public:
    StateMachine(const AnimatorController& controller, const AnimatorController::Layer& layer);

    const AnimatorController::State& State() const { return layer->states[playing.back().state]; }

    /// False when this layer has no such state.
    bool Play(std::string_view state, float fade, float phase);

    /// Takes at most one transition, then plays on. Adds the messages of the events passed to `events`.
    void Advance(float seconds, std::span<const double> parameters, std::vector<std::string_view>& events);

    void Apply(Pose& pose);

private:
    struct Playback {
        int state = 0;
        /// In lengths of the clip; it goes on rising past 1.
        double played = 0;
        /// How far it has faded in over the ones before it.
        float weight = 1;
        float fade = 0;
    };

    const AnimatorController::Transition* FirstThatHolds(std::span<const double> parameters) const;
    void Enter(int state, float fade, double phase);
    void PlayOn(Playback& playback, float seconds, std::span<const double> parameters) const;
    const Clip* ClipOf(const Playback& playback) const;
    void Sample(const Playback& playback, Pose& pose) const;

    const AnimatorController* controller;
    const AnimatorController::Layer* layer;
    /// The present state comes last, after those that it is still fading in over.
    std::vector<Playback> playing{1};
    // Kept only to spare the allocations.
    Pose blended;
    Pose sampled;
};

} // namespace drennholt
