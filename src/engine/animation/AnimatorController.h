#pragma once

#include "engine/animation/Clip.h"

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

struct AnimatorParameter {
    enum class Kind { Bool, Integer, Real, Trigger };

    std::string name;
    Kind kind;
};

/// A body's clips, and the state machines that choose between them.
///
///     skeleton: hound               # a name, or written in place
///     parameters: {Dead: Bool, Speed: Real, Bark: Trigger}
///     layers:                       # each lies over the ones before it
///       body:
///         states:                   # it starts in the first; a state plays the clip of its own name
///           idle: {}
///           walk: {speedBy: Speed, speed: 0.5}
///           dead: {clip: fall}
///         transitions:              # the first that holds is taken; without `from`, from any state
///           - {to: dead, when: Dead}
///           - {to: walk, when: Speed > 0.1 and not Dead, fade: 0.3}
///           - {to: idle}
///       voice:
///         mask: [neck]              # these bones and all that hang from them
///         states: {quiet: {clip: none}, bark: {}}
///         transitions:
///           - {to: bark, when: Bark}
///           - {from: [bark], to: quiet, after: 0.9}
///     clips: ...
///
/// A transition that holds and leads to the present state keeps the layer there, so a list of them reads as
/// an order of precedence. Only a trigger starts the present state anew.
class AnimatorController {
public:
    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater };

        bool Holds(double value) const;

        int parameter;
        Test test;
        double operand;
    };

    struct Transition {
        /// Empty for any state.
        std::vector<int> from;
        int to = 0;
        std::vector<Condition> conditions;
        /// How much of its clip the present state must have played.
        float after = 0;
        /// In seconds.
        float fade = 0.15f;
        /// The next clip begins at the phase that this one has reached, so that the feet keep their step.
        bool keepPhase = false;
        bool byTrigger = false;
    };

    struct State {
        std::string name;
        /// None lets the layers below show.
        std::optional<int> clip;
        float speed = 1;
        /// A parameter that multiplies the speed.
        std::optional<int> speedBy;
    };

    struct Layer {
        std::bitset<Skeleton::kMaxBones> mask;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    /// Reads assets/animations/<name>.yaml, once a process.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    /// From a controller's name, or from one written in place.
    static std::shared_ptr<const AnimatorController> From(const DataNode& data);

    explicit AnimatorController(const DataNode& data);

    std::shared_ptr<const Skeleton> skeleton;
    std::vector<AnimatorParameter> parameters;
    std::vector<Clip> clips;
    std::vector<Layer> layers;

private:
    Layer ReadLayer(const DataNode& data) const;
    State ReadState(const DataNode& data) const;
    Transition ReadTransition(const DataNode& data, const Layer& layer) const;
    Condition ReadCondition(std::string_view text, const DataNode& where) const;
};

} // namespace drennholt
