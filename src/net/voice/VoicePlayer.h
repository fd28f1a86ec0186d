#pragma once

#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// The base of a character's voice tracker, which `VoiceChat::Track` takes. It stands for the player who
/// holds its object, whatever name it goes by, so nobody can claim another's voice.
class VoicePlayer : public NetworkBehaviour {
public:
    enum class PlayerType { Local, Remote };

    Vec3 Position() const { return Object().Position(); }
    Quat Rotation() const { return Object().Rotation(); }
    PlayerType Type() const { return HasInputAuthority() ? PlayerType::Local : PlayerType::Remote; }
};

} // namespace drennholt
