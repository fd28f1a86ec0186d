#pragma once

#include <concepts>
#include <memory>

namespace drennholt {

/// Something that a `Ref` can point to and a `Signal` can be connected to.
class Referable {
public:
    Referable() = default;
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;

protected:
    ~Referable() { ExpireRefs(); }

    /// Empties every `Ref` ahead of the destructor.
    void ExpireRefs() { *alive = false; }

private:
    template <class>
    friend class Ref;

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

[[noreturn]] void ThrowEmptyRef();

/// A pointer that turns empty when its target is destroyed. It owns nothing. Going through an empty one
/// throws, which the frame logs as an error and survives.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : Ref(&target) {}
    Ref(T* target) : pointer(target) {
        if (target)
            alive = static_cast<const Referable*>(target)->alive;
    }
    template <class Derived>
        requires std::convertible_to<Derived*, T*>
    Ref(const Ref<Derived>& other) : pointer(other.Get()), alive(other.alive) {}

    T* Get() const { return alive && *alive ? pointer : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }

    T& operator*() const {
        T* target = Get();
        if (!target)
            ThrowEmptyRef();
        return *target;
    }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return !Get(); }

private:
    template <class>
    friend class Ref;

    T* pointer = nullptr;
    std::shared_ptr<const bool> alive;
};

} // namespace drennholt
