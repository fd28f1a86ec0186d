#pragma once

#include "net/protocol/Wire.h"

namespace drennholt {

/// A peer has sent more than its share, however well formed.
struct FloodError : ProtocolError {
    using ProtocolError::ProtocolError;
};

inline void RequireModeration(bool condition, const char* excess) {
    if (!condition)
        throw FloodError(excess);
}

} // namespace drennholt
