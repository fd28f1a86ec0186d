/*
 * Encodes single values into a growing byte vector and decodes them from a view that shrinks from
 * the front. Larger values are built from smaller ones: vectors, rotations and colours from reals,
 * texts and byte strings from a length and raw bytes. Each Put and its Read must agree on the
 * order of parts, since nothing in the bytes names a type. The reader checks as it goes and throws
 * through Require, so a value may be half filled when a read fails.
 */
#include "net/protocol/Wire.h"

#include "engine/core/Text.h"

#include <bit>

namespace drennholt {

namespace {

// An integer goes seven bits at a time; the eighth says that more follow.
constexpr int kGroupBits = 7;
// Also the largest value that fits into a final byte: 127 takes one byte, 128 takes two.
constexpr std::uint8_t kGroupMask = 0x7f;
constexpr std::uint8_t kMoreFollows = 0x80;

// Applies to the squared length, so a rotation passes with a length between about 0.975 and 1.025.
constexpr float kUnitLengthTolerance = 0.05f;

} // namespace

bool IsSound(float value) {
    return std::isfinite(value);
}

bool IsSound(double value) {
    return std::isfinite(value);
}

bool IsSound(Vec3 value) {
    return IsSound(value.x) && IsSound(value.y) && IsSound(value.z);
}

bool IsSound(Quat value) {
    // A NaN in any part makes the comparison false, so such a rotation is refused too.
    return std::abs(glm::dot(value, value) - 1) < kUnitLengthTolerance;
}

bool IsSound(Color value) {
    return IsSound(Vec3(value.r, value.g, value.b)) && IsSound(value.a);
}

bool IsSound(const std::string& value) {
    return IsValidUtf8(value);
}

void WireWriter::Put(std::uint64_t value) {
    // The lowest group goes first. 300 leaves as 0xac 0x02: its low seven bits, 44, with the top
    // bit set, then 300 >> 7 = 2.
    for (; value > kGroupMask; value >>= kGroupBits)
        bytes.push_back(static_cast<std::uint8_t>(value | kMoreFollows));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void WireWriter::Put(int value) {
    // The sign goes into the lowest bit, so that a small negative number is short too.
    const std::uint32_t doubled = static_cast<std::uint32_t>(value) << 1;
    // 3 becomes 6 and -3 becomes 5. The shift is done unsigned, so the most negative int folds
    // without overflow.
    Put(value < 0 ? ~doubled : doubled);
}

void WireWriter::Put(float value) {
    PutFixed(std::bit_cast<std::uint32_t>(value), sizeof value);
}

void WireWriter::Put(double value) {
    PutFixed(std::bit_cast<std::uint64_t>(value), sizeof value);
}

void WireWriter::Put(Vec3 value) {
    for (const float part : {value.x, value.y, value.z})
        Put(part);
}

void WireWriter::Put(Quat value) {
    for (const float part : {value.w, value.x, value.y, value.z})
        Put(part);
}

void WireWriter::Put(Color value) {
    for (const float part : {value.r, value.g, value.b, value.a})
        Put(part);
}

void WireWriter::Put(const std::string& value) {
    Put(std::uint64_t{value.size()});
    bytes.insert(bytes.end(), value.begin(), value.end());
}

void WireWriter::Put(const Bytes& value) {
    Put(std::uint64_t{value.size()});
    bytes.insert(bytes.end(), value.begin(), value.end());
}

void WireWriter::PutFixed(std::uint64_t bits, int size) {
    // The lowest byte goes first: 1.0f has the bits 0x3f800000 and goes out as 00 00 80 3f.
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * index)));
}

void WireReader::Read(bool& value) {
    const auto byte = Take<std::uint8_t>();
    Require(byte <= 1, "a flag that is neither 0 nor 1");
    value = byte == 1;
}

void WireReader::Read(std::uint32_t& value) {
    const auto wide = Take<std::uint64_t>();
    Require(wide <= std::numeric_limits<std::uint32_t>::max(), "a number that is too large");
    value = static_cast<std::uint32_t>(wide);
}

void WireReader::Read(std::uint64_t& value) {
    value = 0;
    for (int shift = 0;; shift += kGroupBits) {
        // Ten groups, at shifts 0 to 63, can hold 64 bits. An eleventh would shift by 70, which is
        // undefined for this type, so endless continuation bytes end here.
        Require(shift < std::numeric_limits<std::uint64_t>::digits, "a number that is too large");
        const auto byte = Take<std::uint8_t>();
        value |= static_cast<std::uint64_t>(byte & kGroupMask) << shift;
        if (!(byte & kMoreFollows))
            return;
    }
}

void WireReader::Read(int& value) {
    const auto folded = Take<std::uint32_t>();
    // Undoes the folding in Put: 5 is odd, so ~(5 >> 1) gives -3, while 6 gives 3.
    value = static_cast<int>(folded & 1 ? ~(folded >> 1) : folded >> 1);
}

void WireReader::Read(float& value) {
    value = std::bit_cast<float>(static_cast<std::uint32_t>(TakeFixed(sizeof value)));
    Require(IsSound(value), "a real that is not finite");
}

void WireReader::Read(double& value) {
    value = std::bit_cast<double>(TakeFixed(sizeof value));
    Require(IsSound(value), "a real that is not finite");
}

void WireReader::Read(Vec3& value) {
    for (float* part : {&value.x, &value.y, &value.z})
        Read(*part);
}

void WireReader::Read(Quat& value) {
    for (float* part : {&value.w, &value.x, &value.y, &value.z})
        Read(*part);
    // The parts were found finite one by one, so only the length is left to check.
    Require(IsSound(value), "a rotation that is none");
}

void WireReader::Read(Color& value) {
    for (float* part : {&value.r, &value.g, &value.b, &value.a})
        Read(*part);
}

void WireReader::Read(std::string& value) {
    // TakeBytes compares the length with what is left before anything is copied, so a huge claimed
    // length allocates nothing.
    const ByteView text = TakeBytes(Take<std::uint32_t>());
    value.assign(text.begin(), text.end());
    Require(IsSound(value), "a text that is not UTF-8");
}

void WireReader::Read(Bytes& value) {
    const ByteView bytes = TakeBytes(Take<std::uint32_t>());
    value.assign(bytes.begin(), bytes.end());
}

std::uint64_t WireReader::TakeFixed(int size) {
    const ByteView bytes = TakeBytes(size);
    std::uint64_t bits = 0;
    for (int index = 0; index < size; ++index)
        bits |= std::uint64_t{bytes[index]} << (8 * index);
    return bits;
}

std::size_t WireReader::TakeCount(std::size_t most) {
    const auto count = Take<std::uint32_t>();
    // With 20 bytes left, a list that claims 1000 elements is refused before a caller can make
    // room for it.
    Require(count <= std::min(most, rest.size()), "a list that is too long");
    return count;
}

ByteView WireReader::TakeBytes(std::size_t count) {
    Require(count <= rest.size(), "a message that ends too soon");
    // A view into the message and not a copy: it is good only as long as the buffer behind the
    // reader.
    const ByteView taken = rest.first(count);
    rest = rest.subspan(count);
    return taken;
}

} // namespace drennholt
