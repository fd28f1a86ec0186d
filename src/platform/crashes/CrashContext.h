#pragma once

#include "platform/crashes/FixedText.h"
#include "platform/crashes/ReportFile.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace drennholt {

/// What a report says of the game. It lies in one block of fixed size, so that a signal handler can read it
/// whatever has become of the heap.
class CrashContext {
public:
    static constexpr std::size_t kMaxKeys = 64;
    static constexpr std::size_t kMaxBreadcrumbs = 64;
    static constexpr std::size_t kMaxExceptions = 8;

    /// A new key beyond `kMaxKeys` is dropped.
    void SetKey(std::string_view key, std::string_view value);
    void SetUserId(std::string_view id) { userId = id; }
    // Only the newest of these are kept.
    void AddBreadcrumb(std::string_view message) { breadcrumbs.Add(message); }
    void AddException(std::string_view description) { exceptions.Add(description); }

    bool HasExceptions() const { return exceptions.added > 0; }

    /// Safe in a signal handler.
    void WriteTo(const ReportFile& report, std::string_view cause, bool fatal) const;

    bool collectionEnabled = true;
    bool uncaughtExceptionsAreFatal = true;

private:
    // Room for 128 and 512 characters of any script.
    using Value = FixedText<384>;
    using Line = FixedText<1536>;

    struct Key {
        Value name;
        Value value;
    };

    template <std::size_t size>
    struct NewestLines {
        void Add(std::string_view text) {
            lines[added % size] = text;
            ++added;
        }
        void WriteTo(const ReportFile& report, std::string_view heading) const;

        std::array<Line, size> lines;
        std::size_t added = 0;
    };

    Value userId;
    std::array<Key, kMaxKeys> keys;
    NewestLines<kMaxBreadcrumbs> breadcrumbs;
    NewestLines<kMaxExceptions> exceptions;
};

} // namespace drennholt
