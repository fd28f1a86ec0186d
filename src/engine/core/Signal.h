#pragma once

#include "engine/core/Ref.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace drennholt {

/// Tells whoever has connected, at once and in the order they connected. A connection ends with its
/// receiver. A handler may connect, disconnect or destroy anything, the signal included; what it connects
/// hears the next raise. An exception passes to the raiser, as from a direct call.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void Connect(const Referable* receiver, Handler handler) {
        auto list = SlotsWithout(nullptr);
        list->push_back(std::make_shared<Slot>(Slot{receiver, std::move(handler)}));
        slots = std::move(list);
    }

    template <class Receiver, class Class, class Method>
    void Connect(Receiver* receiver, Method Class::* method) {
        Connect(receiver, [receiver, method](Args... args) { (receiver->*method)(args...); });
    }

    /// Ends every connection of `receiver`, even during a raise.
    void Disconnect(const Referable* receiver) { slots = SlotsWithout(receiver); }

    bool HasReceivers() const {
        return slots && std::ranges::any_of(*slots, [](const auto& slot) { return bool(slot->receiver); });
    }

    void operator()(Args... args) const {
        ForEachHandler([&](const Handler& handler) { handler(args...); });
    }

    /// Goes on past a handler that throws, after calling `caught` from inside the `catch`.
    template <class Caught>
    void RaiseEach(Caught caught, Args... args) const {
        ForEachHandler([&](const Handler& handler) {
            try {
                handler(args...);
            } catch (...) {
                caught();
            }
        });
    }

private:
    struct Slot {
        Ref<const Referable> receiver;
        Handler handler;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    template <class Visit>
    void ForEachHandler(Visit visit) const {
        // The list is never changed in place, so holding it is all the protection a raise needs.
        if (const auto list = slots)
            for (const auto& slot : *list)
                if (slot->receiver)
                    visit(slot->handler);
    }

    std::shared_ptr<Slots> SlotsWithout(const Referable* receiver) {
        auto kept = std::make_shared<Slots>();
        if (!slots)
            return kept;
        for (const auto& slot : *slots) {
            if (slot->receiver == receiver)
                slot->receiver = nullptr;
            if (slot->receiver)
                kept->push_back(slot);
        }
        return kept;
    }

    std::shared_ptr<const Slots> slots;
};

} // namespace drennholt
