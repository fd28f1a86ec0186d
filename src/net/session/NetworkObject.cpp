/*
 * Passes questions and requests on to the object's `Replica`, which exists only while the object
 * is in a session. Without one, questions get `kNoPlayer`, false or an empty string and requests
 * do nothing, so callers need not ask `IsValid` first.
 */
#include "net/session/NetworkObject.h"

#include "net/session/Replica.h"

namespace drennholt {

PlayerId NetworkObject::StateAuthority() const {
    return replica ? replica->Holder() : kNoPlayer;
}

bool NetworkObject::HasStateAuthority() const {
    return replica && replica->IsHeld();
}

void NetworkObject::RequestStateAuthority() {
    if (replica)
        replica->Request();
}

void NetworkObject::ReleaseStateAuthority() {
    if (replica)
        replica->Release();
}

PlayerId NetworkObject::InputAuthority() const {
    return replica ? replica->InputAuthority() : kNoPlayer;
}

bool NetworkObject::HasInputAuthority() const {
    return replica && replica->HasInput();
}

void NetworkObject::AssignInputAuthority(PlayerId player) {
    if (replica)
        replica->AssignInput(player);
}

void NetworkObject::Despawn() {
    if (replica)
        replica->Despawn();
}

std::string NetworkObject::PropertyName(std::size_t index) const {
    return replica ? replica->PropertyName(index) : std::string();
}

std::string NetworkObject::RpcName(std::size_t index) const {
    return replica ? replica->RpcName(index) : std::string();
}

void NetworkObject::OnDestroy() {
    // After a despawn there is no replica left to tell, so this matters only for an object
    // destroyed while still in its session.
    if (replica)
        replica->OnObjectDestroyed();
}

} // namespace drennholt
