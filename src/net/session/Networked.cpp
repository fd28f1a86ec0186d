/*
 * Holds the parts of a property that do not depend on its type: it registers with its behaviour,
 * reports writes to the replica and cuts texts to size.
 */
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Replica.h"

namespace drennholt {

NetworkedProperty::NetworkedProperty(NetworkBehaviour* owner, const char* name, Callback onChanged)
    : owner(owner), name(name), onChanged(onChanged) {
    owner->properties.push_back(this);
}

void NetworkedProperty::NoteWrite(bool gradual) {
    if (Replica* replica = owner->replica.Get()) {
        // A write without authority is marked, so that `MarkAnnounced` compares the authority's
        // value instead.
        overridden = !replica->IsHeld();
        replica->NoteWrite(gradual || withPoses);
    }
}

void NetworkedProperty::RefuseWrite() const {
    LogError("{}: {} was given a value that cannot be sent.", owner->Describe(), name);
}

std::string NetworkedProperty::Cut(const std::string& text, std::size_t capacity) {
    constexpr std::size_t kBytesPerCharacter = 8;
    // A character takes at least one byte, so a text this short needs no counting. With a capacity
    // of 16, a longer one is limited to 16 characters and 128 bytes.
    if (text.size() <= capacity)
        return text;
    return LimitToBytes(LimitToElements(text, capacity), capacity * kBytesPerCharacter);
}

void NetworkedProperty::ThrowUnspawned() const {
    throw std::logic_error(fmt::format("Error when accessing {}.{}. Networked properties can only be "
                                       "accessed when Spawned() has been called.",
                                       owner->ClassName(), name));
}

} // namespace drennholt
