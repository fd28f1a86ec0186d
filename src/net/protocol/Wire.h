#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// How single values are written: integers in as few bytes as they need, reals in full, little end first.

namespace drennholt {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// The other side sent something that cannot be read, or that it has no right to send.
struct ProtocolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void Require(bool condition, const char* offence) {
    if (!condition)
        throw ProtocolError(offence);
}

// Whether a reader takes the value: a real is finite, a rotation has unit length, a text is UTF-8 and an
// enumeration is one of its members.
bool IsSound(float value);
bool IsSound(double value);
bool IsSound(Vec3 value);
bool IsSound(Quat value);
bool IsSound(Color value);
bool IsSound(const std::string& value);

constexpr bool IsSound(std::integral auto /*value*/) {
    return true;
}

template <class Enum>
    requires std::is_enum_v<Enum>
constexpr bool IsSound(Enum value) {
    return !EnumName(value).empty();
}

/// Appends to `bytes`.
class WireWriter {
public:
    explicit WireWriter(Bytes& bytes) : bytes(bytes) {}

    void Put(bool value) { bytes.push_back(value); }
    void Put(std::uint8_t value) { bytes.push_back(value); }
    void Put(std::uint32_t value) { Put(std::uint64_t{value}); }
    void Put(std::uint64_t value);
    void Put(int value);
    void Put(float value);
    void Put(double value);
    void Put(Vec3 value);
    void Put(Quat value);
    void Put(Color value);
    void Put(const std::string& value);
    void Put(const Bytes& value);

    template <class Enum>
        requires std::is_enum_v<Enum>
    void Put(Enum value) {
        Put(static_cast<std::uint32_t>(value));
    }

    /// The lowest `size` bytes, for bits that are as likely high as low.
    void PutFixed(std::uint64_t bits, int size);

private:
    Bytes& bytes;
};

/// Every read throws `ProtocolError` when the bytes run out or the value is not sound.
class WireReader {
public:
    explicit WireReader(ByteView bytes) : rest(bytes) {}

    template <class T>
    T Take() {
        T value{};
        Read(value);
        return value;
    }

    void Read(bool& value);
    void Read(std::uint8_t& value) { value = TakeBytes(1)[0]; }
    void Read(std::uint32_t& value);
    void Read(std::uint64_t& value);
    void Read(int& value);
    void Read(float& value);
    void Read(double& value);
    void Read(Vec3& value);
    void Read(Quat& value);
    void Read(Color& value);
    void Read(std::string& value);
    void Read(Bytes& value);

    template <class Enum>
        requires std::is_enum_v<Enum>
    void Read(Enum& value) {
        value = static_cast<Enum>(Take<std::uint8_t>());
        Require(IsSound(value), "a value outside its enumeration");
    }

    std::uint64_t TakeFixed(int size);
    /// The length of a list that follows, each element of which takes at least a byte.
    std::size_t TakeCount(std::size_t most);

    bool AtEnd() const { return rest.empty(); }
    void RequireEnd() const { Require(AtEnd(), "bytes left over"); }

private:
    ByteView TakeBytes(std::size_t count);

    ByteView rest;
};

} // namespace drennholt
