#pragma once

#include "net/session/NetworkValue.h"

#include <type_traits>
#include <utility>

namespace drennholt {

class NetworkBehaviour;

/// What a session needs of a property, whatever its type. See `Networked`.
class NetworkedProperty {
public:
    NetworkedProperty(const NetworkedProperty&) = delete;

    /// Its writes wait for the next poses, as those of reals and vectors do: for what goes with a motion,
    /// which the others see later than that anyway.
    void TravelWithPoses() { withPoses = true; }

protected:
    using Callback = void (NetworkBehaviour::*)();

    NetworkedProperty(NetworkBehaviour* owner, const char* name, Callback onChanged);
    ~NetworkedProperty() = default;

    void RequireAccess() const {
        if (!accessible) [[unlikely]]
            ThrowUnspawned();
    }
    void NoteWrite(bool gradual);
    void RefuseWrite() const;
    static std::string Cut(const std::string& text, std::size_t capacity);

    /// This peer has written it without authority.
    bool overridden = false;

private:
    friend class Replica;

    virtual Bytes Encode() const = 0;
    /// Takes the authority's value. Throws `ProtocolError`, and then nothing has changed.
    virtual void Decode(ByteView bytes) = 0;
    /// Goes back to the authority's value.
    virtual void Revert() = 0;
    /// Notes that the room has this peer's value. False if it had it already.
    virtual bool MarkShared() = 0;
    /// Notes that the callback has heard of the authority's value. False if it had already.
    virtual bool MarkAnnounced() = 0;

    [[noreturn]] void ThrowUnspawned() const;

    NetworkBehaviour* owner;
    const char* name;
    Callback onChanged;
    bool accessible = false;
    bool withPoses = false;
};

/// A field of a `NetworkBehaviour` that every peer has as the state authority wrote it:
///
///     Networked<bool> doorOpen{this, "doorOpen", &Gate::OnDoorChanged};
///     Networked<int> daysLeft{this, "daysLeft", 3};
///
/// Reading or writing it before the object is spawned throws; after the despawn it is a plain field. A write
/// without authority lasts until the next frame begins. A value that is not sound (see `IsSound`) is logged
/// as an error and not taken.
///
/// Reals and vectors may be written every frame: frames that change nothing else are sent together, 20 times
/// a second. So are the writes of a property that has been told to `TravelWithPoses`.
///
/// The callback runs on every peer, the authority included, between the fixed steps and `OnFrame` of a frame
/// in which the authority's value has changed, or else just before the despawn. What is written in the frame
/// of the spawn is no change.
template <class T, std::size_t capacity = 0>
class Networked final : public NetworkedProperty {
    static constexpr bool kIsText = std::is_same_v<T, std::string>;
    static constexpr bool kIsGradual = std::is_same_v<T, float> || std::is_same_v<T, Vec3>;
    static_assert(kIsText == (capacity > 0), "A text is declared as NetworkedText<capacity>.");

public:
    Networked(NetworkBehaviour* owner, const char* name, T initial = {})
        : Networked(owner, name, std::move(initial), Callback()) {}

    template <class Self>
    Networked(NetworkBehaviour* owner, const char* name, void (Self::*onChanged)())
        : Networked(owner, name, T{}, onChanged) {}

    template <class Self>
    Networked(NetworkBehaviour* owner, const char* name, T initial, void (Self::*onChanged)())
        : NetworkedProperty(owner, name, static_cast<Callback>(onChanged)), value(Fitted(std::move(initial))),
          shared(value), announced(value) {}

    const T& Get() const {
        RequireAccess();
        return value;
    }
    operator const T&() const { return Get(); }
    const T& operator*() const { return Get(); }
    const T* operator->() const { return &Get(); }

    /// Numbers and enumerations compare through the conversion above.
    template <class Other>
        requires std::is_class_v<T>
    bool operator==(const Other& other) const {
        return Get() == other;
    }

    Networked& operator=(const T& newValue) {
        if (Get() == newValue)
            return *this;
        if (IsSound(newValue)) {
            value = Fitted(newValue);
            NoteWrite(kIsGradual);
        } else {
            RefuseWrite();
        }
        return *this;
    }
    Networked& operator=(const Networked& other) { return *this = other.Get(); }
    Networked& operator+=(const T& amount) { return *this = Get() + amount; }
    Networked& operator-=(const T& amount) { return *this = Get() - amount; }
    Networked& operator++() { return *this += 1; }
    Networked& operator--() { return *this -= 1; }

private:
    static T Fitted(T candidate) {
        if constexpr (kIsText)
            return Cut(candidate, capacity);
        return candidate;
    }

    static bool Update(T& copy, const T& current) { return std::exchange(copy, current) != current; }

    Bytes Encode() const override { return EncodeValues(value); }

    void Decode(ByteView bytes) override {
        T received{};
        DecodeValues(bytes, received);
        Require(Fitted(received) == received, "a text beyond its capacity");
        value = shared = std::move(received);
        overridden = false;
    }

    void Revert() override { value = shared; }
    bool MarkShared() override { return Update(shared, value); }
    bool MarkAnnounced() override { return Update(announced, overridden ? shared : value); }

    T value;
    /// As last sent or received.
    T shared;
    T announced;
};

/// A longer text is cut to its first `capacity` characters, as a reader counts them, and to 8 bytes for each.
template <std::size_t capacity>
using NetworkedText = Networked<std::string, capacity>;

} // namespace drennholt
