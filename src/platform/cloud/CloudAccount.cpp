/*
 * Keeps the account's token in one file of the profile folder and derives the user id from it.
 * Open makes the file if there is none, narrows its permissions, and then reads and checks it, so
 * a new file passes the same test as an old one.
 */
#include "platform/cloud/CloudAccount.h"

#include "engine/core/Text.h"
#include "net/cloud/CloudToken.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr std::size_t kUserIdLength = 16;

} // namespace

CloudAccount CloudAccount::Open(const Path& profileFolder) {
    if (profileFolder.empty())
        throw std::runtime_error("There is no profile folder to keep an account in.");
    const Path file = profileFolder / "account";
    if (!exists(file))
        WriteFileAtomically(file, NewCloudToken() + "\n");

    // A copy from another device may have arrived readable by all.
    using std::filesystem::perms;
    // With an error code, a file system that refuses the change does not throw, and the account
    // still opens.
    std::error_code ignored;
    permissions(file, perms::owner_read | perms::owner_write, ignored);

    std::string token = Trim(ReadFile(file).value_or(""));
    if (!IsCloudToken(token))
        throw std::runtime_error(fmt::format(
            "{} holds no account. Copy it again, or delete it to begin a new one.", file.string()));
    return {std::move(token)};
}

std::string CloudAccount::UserId() const {
    // One token gives the same id on each device.
    return Sha256("user " + token).substr(0, kUserIdLength);
}

} // namespace drennholt
