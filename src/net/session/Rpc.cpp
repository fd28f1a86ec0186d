/*
 * Registers RPCs with their behaviour and hands sound calls of bearable size to the replica.
 */
#include "engine/core/Log.h"
#include "net/protocol/Limits.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Replica.h"

namespace drennholt {

RpcBase::RpcBase(NetworkBehaviour* owner, From from, To to) : owner(owner), from(from), to(to) {
    owner->rpcs.push_back(this);
}

bool RpcBase::MayCallHere() const {
    return owner->replica && owner->replica->MayCallHere(from);
}

// Relies on `MayCallHere` having been true, as `replica` is not checked here. A refused call only
// leaves a line in the log.
void RpcBase::Call(Bytes arguments, bool sound) const {
    if (!sound)
        LogError("{}: an RPC was given a value that cannot be sent.", owner->Describe());
    else if (arguments.size() > protocol::kMaxRpcBytes)
        LogWarning("{}: an RPC was refused: its arguments take more than {} bytes.", owner->Describe(),
                   protocol::kMaxRpcBytes);
    else
        owner->replica->Call(*this, std::move(arguments));
}

} // namespace drennholt
