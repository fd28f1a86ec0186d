#pragma once

#include "net/protocol/Wire.h"

namespace drennholt {

/// A moment in the session's simulation time. As a networked property it runs out at the same time on every
/// peer, whoever holds it by then. The default one is not running.
class TickTimer {
public:
    /// Runs out on the first tick that is at least so many seconds after the current one.
    static TickTimer After(float seconds);

    /// It has been started, whether or not it has run out since.
    bool IsRunning() const { return endTick != kNotRunning; }
    bool Expired() const { return IsRunning() && ExpiredOrNotRunning(); }
    bool ExpiredOrNotRunning() const { return RemainingSeconds() == 0; }
    float RemainingSeconds() const;

    bool operator==(const TickTimer&) const = default;

private:
    static constexpr int kNotRunning = -1;

    friend void Put(WireWriter& writer, TickTimer timer) { writer.Put(timer.endTick); }
    friend void Read(WireReader& reader, TickTimer& timer) { reader.Read(timer.endTick); }
    friend bool IsSound(TickTimer /*timer*/) { return true; }

    int endTick = kNotRunning;
};

} // namespace drennholt
