/*
 * Reads a controller from data and turns the names in it into indices. The order of reading
 * follows from that: clips need the skeleton, states need clips and parameters, and transitions
 * need the states of their layer. Data that does not fit is reported through the node it came
 * from. Load shares one controller per name, while From also takes one written in place.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Names.h"
#include "engine/core/Assets.h"
#include "engine/core/Text.h"

namespace drennholt {

namespace {

using Test = AnimatorController::Condition::Test;

// Wants the exact sign. Others, such as "<=", give nothing, and ReadCondition then reports the
// whole condition.
std::optional<Test> ParseTest(std::string_view sign) {
    constexpr std::pair<std::string_view, Test> kSigns[] = {
        {"==", Test::Equal}, {"!=", Test::NotEqual}, {"<", Test::Less}, {">", Test::Greater}};
    for (const auto& [text, test] : kSigns)
        if (text == sign)
            return test;
    return std::nullopt;
}

} // namespace

// Compares exactly, with no tolerance. A Bool or Trigger is tested as 0 or 1.
bool AnimatorController::Condition::Holds(double value) const {
    switch (test) {
    case Test::Equal: return value == operand;
    case Test::NotEqual: return value != operand;
    case Test::Less: return value < operand;
    case Test::Greater: return value > operand;
    }
    return false;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    return CachedAsset<AnimatorController>(
        name, [name] { return AnimatorController(DataNode::Load(fmt::format("animations/{}.yaml", name))); });
}

// A controller written in place is built anew at each call, not cached as Load's are.
std::shared_ptr<const AnimatorController> AnimatorController::From(const DataNode& data) {
    return data.IsMap() ? std::make_shared<const AnimatorController>(data) : Load(data.As<std::string>());
}

AnimatorController::AnimatorController(const DataNode& data) {
    data.AllowOnly({"skeleton", "parameters", "layers", "clips"});
    const DataNode* bones = data.Find("skeleton");
    skeleton = bones ? Skeleton::From(*bones) : std::make_shared<const Skeleton>();

    for (const DataNode& parameter : data.Fields("parameters"))
        parameters.push_back({parameter.Key(), parameter.As<AnimatorParameter::Kind>()});
    for (const DataNode& clip : data.Fields("clips"))
        clips.push_back(Clip(clip, *skeleton, clips));
    for (const DataNode& layer : data.Fields("layers"))
        layers.push_back(ReadLayer(layer));
}

AnimatorController::Layer AnimatorController::ReadLayer(const DataNode& data) const {
    data.AllowOnly({"mask", "states", "transitions"});
    Layer layer;
    for (const DataNode& name : data.Items("mask")) {
        const int top = skeleton->IndexOf(name.As<std::string>(), name);
        // Sets the named bone and all below it. Starting at `top` relies on a bone being listed
        // after its parent.
        for (int bone = top; bone < skeleton->BoneCount(); ++bone)
            if (skeleton->IsWithin(bone, top))
                layer.mask.set(bone);
    }
    // No mask, or an empty one, means the whole body.
    if (layer.mask.none())
        layer.mask.set();

    // The states must all be there before the transitions, which refer to them by index and may
    // lead to a later one.
    for (const DataNode& state : data["states"].Fields())
        layer.states.push_back(ReadState(state));
    if (layer.states.empty())
        data["states"].Fail("a layer needs a state");
    for (const DataNode& transition : data.Items("transitions"))
        layer.transitions.push_back(ReadTransition(transition, layer));
    return layer;
}

AnimatorController::State AnimatorController::ReadState(const DataNode& data) const {
    data.AllowOnly({"clip", "speed", "speedBy"});
    State state{.name = data.Key()};
    data.Read("speed", state.speed);
    // Without `clip` the state takes the clip of its own name, which must then exist. "none" is a
    // reserved word here and leaves the state without a clip.
    if (const std::string clip = data.Get("clip", state.name); clip != "none")
        state.clip = RequireName(clips, clip, "clip", data);
    // Multiplies `speed` rather than replacing it: with speed 0.5, a parameter at 3 gives 1.5.
    if (const DataNode* name = data.Find("speedBy"))
        state.speedBy = RequireName(parameters, name->As<std::string>(), "parameter", *name);
    return state;
}

AnimatorController::Transition AnimatorController::ReadTransition(const DataNode& data,
                                                                  const Layer& layer) const {
    data.AllowOnly({"from", "to", "when", "after", "fade", "keepPhase"});
    const auto stateNamed = [&layer](const DataNode& name) {
        return RequireName(layer.states, name.As<std::string>(), "state", name);
    };

    Transition transition{.to = stateNamed(data["to"])};
    // Without `from` the list stays empty, which stands for any state.
    for (const DataNode& name : data.Items("from"))
        transition.from.push_back(stateNamed(name));
    data.Read("after", transition.after);
    data.Read("fade", transition.fade);
    data.Read("keepPhase", transition.keepPhase);

    if (const DataNode* when = data.Find("when")) {
        // "Speed > 0.1 and not Dead" becomes "Speed > 0.1&not Dead" and so two conditions. There
        // is no "or"; that takes a second transition.
        for (const std::string& text : Split(ReplaceAll(when->As<std::string>(), " and ", "&"), '&')) {
            const Condition& condition = transition.conditions.emplace_back(ReadCondition(text, *when));
            // Marks a transition that needs a fired trigger. "Bark" does not hold at 0, so it
            // counts; "not Bark" holds at 0, so it does not.
            transition.byTrigger |=
                parameters[condition.parameter].kind == AnimatorParameter::Kind::Trigger &&
                !condition.Holds(0);
        }
    }
    return transition;
}

AnimatorController::Condition AnimatorController::ReadCondition(std::string_view text,
                                                                const DataNode& where) const {
    // Spaces part the words, so "Speed>1" is a single word and is looked up as a parameter of that
    // name.
    const std::vector<std::string> words = Split(Trim(text), ' ');
    const auto parameter = [&](std::size_t word) {
        return RequireName(parameters, words[word], "parameter", where);
    };

    // "Dead" is read as Dead != 0, and "not Dead" as Dead == 0.
    if (words.size() == 1)
        return {parameter(0), Test::NotEqual, 0};
    if (words.size() == 2 && words[0] == "not")
        return {parameter(1), Test::Equal, 0};
    // An unknown sign or an operand that is no number falls through to the failure below.
    if (words.size() == 3) {
        const auto test = ParseTest(words[1]);
        const auto operand = ParseReal(words[2]);
        if (test && operand)
            return {parameter(0), *test, *operand};
    }
    where.Fail(
        fmt::format(R"("{}" is not like "Dead", "not Dead" or "Speed > 1" (with ==, !=, < or >))", text));
}

} // namespace drennholt
