/*
 * Plays one layer's states over time and blends them into a pose. Advance picks a transition,
 * moves every playback on and reports events; Apply only samples, so asking for a pose moves no
 * time. Both work on `playing`, ordered from oldest to present. It is never empty, which the calls
 * to front() and back() need: it starts with one playback, and Enter adds one after whatever it
 * removes.
 */
#include "engine/animation/StateMachine.h"

#include "engine/animation/Names.h"

namespace drennholt {

namespace {

/// A parameter that flickers must not pile up fades without end.
constexpr std::size_t kMostPlaybacks = 4;

/// An event counts at `from` but not at `to`, so that each is passed once. A step sends none twice.
bool Passes(const Clip& clip, const Clip::Event& event, double from, double to) {
    // For a loop, the first time at or after `from` that the phase comes round. From 1.3, an event
    // at 0.25 is due at 2.25, so a step to 2.3 passes it and a step to 2.2 does not.
    const double due = clip.loops ? event.phase + std::ceil(from - event.phase) : event.phase;
    return from <= due && due < to;
}

} // namespace

StateMachine::StateMachine(const AnimatorController& controller, const AnimatorController::Layer& layer)
    : controller(&controller), layer(&layer), blended(*controller.skeleton), sampled(*controller.skeleton) {}

bool StateMachine::Play(std::string_view state, float fade, float phase) {
    const auto index = IndexByName(layer->states, state, &AnimatorController::State::name);
    if (index)
        Enter(*index, fade, phase);
    return index.has_value();
}

void StateMachine::Enter(int state, float fade, double phase) {
    // Without a fade the new state replaces all others at full weight. A weight below 1 therefore
    // goes only with a positive `fade`, by which PlayOn divides.
    if (fade <= 0)
        playing.clear();
    else if (playing.size() == kMostPlaybacks)
        playing.erase(playing.begin());
    playing.push_back({state, phase, fade > 0 ? 0.0f : 1.0f, fade});
}

const AnimatorController::Transition* StateMachine::FirstThatHolds(std::span<const double> parameters) const {
    const Playback& present = playing.back();
    const auto holds = [parameters](const AnimatorController::Condition& condition) {
        return condition.Holds(parameters[condition.parameter]);
    };
    // The order of the transitions is their priority. An empty `from` leads from any state, and
    // one without conditions waits for `after` alone.
    for (const AnimatorController::Transition& transition : layer->transitions) {
        const bool leadsFromHere =
            transition.from.empty() || std::ranges::count(transition.from, present.state);
        if (leadsFromHere && present.played >= transition.after &&
            std::ranges::all_of(transition.conditions, holds))
            return &transition;
    }
    return nullptr;
}

void StateMachine::Advance(float seconds, std::span<const double> parameters,
                           std::vector<std::string_view>& events) {
    const AnimatorController::Transition* transition = FirstThatHolds(parameters);
    // A condition that stays true would restart its own state on every step, so only a trigger may
    // re-enter the present one. The first transition that holds still hides those after it, even
    // when it is not taken.
    if (transition && (transition->to != playing.back().state || transition->byTrigger))
        Enter(transition->to, transition->fade,
              transition->keepPhase ? glm::fract(playing.back().played) : 0);

    // Read after Enter, so that a new state's events count from its starting phase and one at that
    // very phase is sent. States that are fading out send none.
    const double before = playing.back().played;
    for (Playback& playback : playing)
        PlayOn(playback, seconds, parameters);
    // Once the second playback is at full weight, nothing of the first shows. The exact comparison
    // works because Clamp01 stops at 1.
    while (playing.size() > 1 && playing[1].weight == 1)
        playing.erase(playing.begin());

    if (const Clip* clip = ClipOf(playing.back()))
        for (const Clip::Event& event : clip->events)
            if (Passes(*clip, event, before, playing.back().played))
                events.push_back(event.message);
}

void StateMachine::PlayOn(Playback& playback, float seconds, std::span<const double> parameters) const {
    const AnimatorController::State& state = layer->states[playback.state];
    const double speed = state.speed * (state.speedBy ? parameters[*state.speedBy] : 1);
    const Clip* clip = ClipOf(playback);
    // `played` never runs backwards, as Passes expects. Half a second at speed 2 on a clip of 4
    // seconds adds 0.25; without a clip, `played` counts seconds times speed. The fade below
    // ignores the speed.
    if (speed > 0 && std::isfinite(speed))
        playback.played += seconds * speed / (clip ? clip->length : 1);
    if (playback.weight < 1)
        playback.weight = Clamp01(playback.weight + seconds / playback.fade);
}

const Clip* StateMachine::ClipOf(const Playback& playback) const {
    const auto clip = layer->states[playback.state].clip;
    return clip ? &controller->clips[*clip] : nullptr;
}

void StateMachine::Sample(const Playback& playback, Pose& pose) const {
    if (const Clip* clip = ClipOf(playback))
        clip->Sample(
            static_cast<float>(clip->loops ? glm::fract(playback.played) : std::min(playback.played, 1.0)),
            pose);
}

void StateMachine::Apply(Pose& pose) {
    blended = pose;
    Sample(playing.front(), blended);
    for (const Playback& playback : std::span(playing).subspan(1)) {
        // Each playback starts from the incoming pose, so a state without a clip fades towards
        // what the layers below left.
        sampled = pose;
        Sample(playback, sampled);
        blended.BlendTowards(sampled, glm::smoothstep(0.0f, 1.0f, playback.weight));
    }

    for (std::size_t bone = 0; bone < pose.local.size(); ++bone)
        if (layer->mask[bone])
            pose.local[bone] = blended.local[bone];
    // The mask picks bones only; blend shapes are taken over whole.
    pose.blendShapes = blended.blendShapes;
}

} // namespace drennholt
