#pragma once

namespace drennholt {

/// Holds a flag up for a scope, so that a listener who throws does not leave it up for good.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag(flag) { flag = true; }
    ScopedFlag(const ScopedFlag&) = delete;
    ~ScopedFlag() { flag = false; }

private:
    bool& flag;
};

} // namespace drennholt
