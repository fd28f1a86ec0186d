#include "platform/system/OperatingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace drennholt {

namespace {

bool IsWebAddress(std::string_view address) {
    constexpr std::string_view kSeparator = "://";
    const std::size_t schemeLength = address.find(kSeparator);
    if (schemeLength == std::string_view::npos || !IsValidUtf8(address))
        return false;

    const std::string scheme = ToLower(address.substr(0, schemeLength));
    const std::string_view rest = address.substr(schemeLength + kSeparator.size());
    const bool hasHost = !rest.empty() && rest.find_first_of("/?#") != 0;
    // The opener may split its argument into words, and a browser would take the second for a flag.
    const bool isOneWord = std::ranges::none_of(DecodeUtf8(rest), [](char32_t c) {
        return IsWhiteSpace(c) || ClassOf(c) == CharacterClass::Control;
    });
    return (scheme == "http" || scheme == "https") && hasHost && isOneWord;
}

/// Starts a program that shares nothing with the game: no socket, no lock on the profile, no Ctrl+C.
std::optional<pid_t> SpawnApart(std::string program, std::string argument) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&files, stream, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    const int error = posix_spawnp(&child, program.c_str(), &files, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? std::optional(child) : std::nullopt;
}

} // namespace

const SystemInfo& OperatingSystem::Info() const {
    static const SystemInfo info = SystemInfo::OfThisMachine();
    return info;
}

bool OperatingSystem::OpenAddress(std::string_view address) {
    if (!IsWebAddress(address)) {
        LogWarning("OperatingSystem: {:?} is not an http or https address, and was not opened.", address);
        return false;
    }
    if (!LaunchBrowser(std::string(address))) {
        LogWarning("OperatingSystem: found nothing to open {} with.", address);
        return false;
    }
    return true;
}

bool OperatingSystem::LaunchBrowser(const std::string& address) {
    const std::optional<pid_t> opener = SpawnApart("xdg-open", address);
    if (!opener)
        return false;
    // The opener may last as long as the browser does, and somebody has to reap it.
    std::thread([child = *opener] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace drennholt
