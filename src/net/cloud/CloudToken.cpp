/*
 * Makes tokens and ids from OpenSSL's random bytes, checks their form and hashes text. The checks
 * look at length and digits alone, so a text that passes may still belong to no account.
 */
#include "net/cloud/CloudToken.h"

#include <fmt/format.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace drennholt {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kIdBytes = 16;

std::string ToHex(const auto& bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string RandomHex(std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    // Anything but 1 means the buffer was not filled with random bytes, so no id may be made from
    // it.
    if (RAND_bytes(bytes.data(), static_cast<int>(byteCount)) != 1)
        throw std::runtime_error("The system gives no random numbers.");
    return ToHex(bytes);
}

bool IsHex(std::string_view text, std::size_t byteCount) {
    // A byte is two digits, so a token has 64 and an id 32, and neither passes for the other.
    // Capitals are refused.
    return text.size() == 2 * byteCount && text.find_first_not_of("0123456789abcdef") == text.npos;
}

} // namespace

std::string NewCloudToken() {
    return RandomHex(kTokenBytes);
}

bool IsCloudToken(std::string_view text) {
    return IsHex(text, kTokenBytes);
}

std::string NewCloudId() {
    return RandomHex(kIdBytes);
}

bool IsCloudId(std::string_view text) {
    return IsHex(text, kIdBytes);
}

std::string Sha256(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest;
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return ToHex(digest);
}

} // namespace drennholt
