#pragma once

#include "engine/scene/Routine.h"

#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace drennholt {

/// Work that ends later with a result, such as joining a room. Copies share it: the worker keeps one and
/// completes it, and any number of routines `co_await` the others. It goes on whatever becomes of them.
template <class T = std::monostate>
class Operation {
public:
    static Operation Completed(T result = {}) {
        Operation operation;
        operation.Complete(std::move(result));
        return operation;
    }

    /// Only the first result counts. Routines go on in the frame's routine stage, never inside this call.
    void Complete(T result = {}) const {
        if (!IsDone())
            state->emplace(std::move(result));
    }

    bool IsDone() const { return state->has_value(); }
    /// Throws before the operation is done.
    const T& Result() const { return state->value(); }

    auto operator co_await() const {
        struct Awaiter : Wait {
            Operation operation;
            T await_resume() const { return operation.Result(); }
        };
        return Awaiter{Until([state = state] { return state->has_value(); }), *this};
    }

private:
    std::shared_ptr<std::optional<T>> state = std::make_shared<std::optional<T>>();
};

} // namespace drennholt
