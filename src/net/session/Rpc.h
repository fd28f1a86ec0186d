#pragma once

#include "net/protocol/Ids.h"
#include "net/session/NetworkValue.h"

#include <functional>
#include <tuple>

namespace drennholt {

class NetworkBehaviour;

/// What a session needs of an RPC, whatever its arguments. See `Rpc`.
class RpcBase {
public:
    RpcBase(const RpcBase&) = delete;

protected:
    RpcBase(NetworkBehaviour* owner, From from, To to);
    ~RpcBase() = default;

    bool MayCallHere() const;
    void Call(Bytes arguments, bool sound) const;

private:
    friend class Replica;

    /// Throws `ProtocolError`.
    virtual std::function<void()> Bind(ByteView arguments) const = 0;

    NetworkBehaviour* owner;
    From from;
    To to;
    std::uint8_t index = 0;
};

/// A method of a `NetworkBehaviour` that is called here and runs wherever `To` says:
///
///     Rpc<int> ChargeRpc{this, From::StateAuthority, To::All, &Gate::OnCharge};
///     ChargeRpc(25);
///
/// If this peer is among the targets, the body runs here inside the call. Elsewhere it runs once, in the
/// order of this peer's calls and writes, and sees this peer's properties as they were at the call. A call to
/// the state authority follows the object if it changes hands meanwhile.
///
/// Nothing happens, here or anywhere, on a peer that `From` does not allow or while the object is not in a
/// session. Nor does it, but for a line in the log, with arguments that are not sound or exceed 512 bytes.
///
/// Only the state authority may call everyone as often as it likes: over 200 other calls a second are a
/// flood.
template <class... Args>
class Rpc final : public RpcBase {
public:
    /// The body takes each argument by value or by constant reference.
    template <class Self, class Body>
    Rpc(Self* owner, From from, To to, Body body)
        : RpcBase(owner, from, to), body([owner, body](const Args&... args) { (owner->*body)(args...); }) {}

    void operator()(const Args&... args) const {
        if (MayCallHere())
            Call(EncodeValues(args...), (IsSound(args) && ...));
    }

private:
    std::function<void()> Bind(ByteView arguments) const override {
        std::tuple<Args...> values;
        std::apply([&](Args&... each) { DecodeValues(arguments, each...); }, values);
        return [this, values = std::move(values)] { std::apply(body, values); };
    }

    std::function<void(const Args&...)> body;
};

} // namespace drennholt
