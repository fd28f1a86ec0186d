#pragma once

#include "net/protocol/Wire.h"

// What a property or an RPC's argument can be: bool, int, float, `Vec3`, `Quat`, `Color`, an enumeration, a
// text, or a type that has its own `Put`, `Read` and `IsSound`, as `TickTimer` does.

namespace drennholt {

template <class T>
    requires requires(WireWriter writer, T value) { writer.Put(value); }
void Put(WireWriter& writer, const T& value) {
    writer.Put(value);
}

template <class T>
    requires requires(WireReader reader, T value) { reader.Read(value); }
void Read(WireReader& reader, T& value) {
    reader.Read(value);
}

template <class... Values>
Bytes EncodeValues(const Values&... values) {
    Bytes bytes;
    [[maybe_unused]] WireWriter writer(bytes);
    (Put(writer, values), ...);
    return bytes;
}

/// Throws `ProtocolError` unless the bytes are just these values.
template <class... Values>
void DecodeValues(ByteView bytes, Values&... values) {
    WireReader reader(bytes);
    (Read(reader, values), ...);
    reader.RequireEnd();
}

} // namespace drennholt
