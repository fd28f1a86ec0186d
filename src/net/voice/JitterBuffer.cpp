#include "net/voice/JitterBuffer.h"

#include <algorithm>

namespace drennholt {

namespace {

// All in voice frames.
constexpr std::size_t kTransitsKept = 100;
/// The delay is set so that no more than one packet in this many is late.
constexpr std::size_t kLateOneIn = 25;
/// On top of that, for a lost frame's copy to have come with the next.
constexpr VoiceTick kMargin = 2;
/// No packet waits longer, however slow those before it were.
constexpr VoiceTick kLongestWait = 20;
constexpr VoiceTick kMostWaiting = 2 * kLongestWait;
/// How far playing may fall behind before it jumps, so that a wavering delay does not cost frames.
constexpr VoiceTick kSlack = 3;
/// After this many with nothing to play, the speaker has stopped.
constexpr int kMostConcealed = 6;

} // namespace

void JitterBuffer::Add(VoicePacket packet, VoiceTick now) {
    const VoiceTick spokenAt = packet.spokenAt;
    Measure(now - spokenAt);
    waiting.try_emplace(spokenAt, std::move(packet));
    if (std::ssize(waiting) > kMostWaiting)
        waiting.erase(waiting.begin());
}

void JitterBuffer::Measure(VoiceTick transit) {
    transits.push_back(transit);
    if (transits.size() > kTransitsKept)
        transits.pop_front();

    std::vector<VoiceTick> slowestFirst(transits.begin(), transits.end());
    const auto slowestInTime =
        slowestFirst.begin() + static_cast<std::ptrdiff_t>(transits.size() / kLateOneIn);
    std::ranges::nth_element(slowestFirst, slowestInTime, std::greater());
    delay = std::min(*slowestInTime + kMargin, transit + kLongestWait);
}

std::optional<VoiceFrame> JitterBuffer::Take(VoiceTick tick) {
    const VoiceTick due = tick - delay;
    if (next && *next < due - kSlack)
        next = due;
    waiting.erase(waiting.begin(), waiting.lower_bound(next.value_or(due - kSlack)));
    waiting.erase(waiting.upper_bound(due + kMostWaiting), waiting.end());

    if (!next) {
        if (waiting.empty() || waiting.begin()->first > due)
            return std::nullopt;
        next = waiting.begin()->first;
    }
    // The delay has grown: the gap is filled, and the speech goes on where it was.
    if (*next > due)
        return Conceal({});

    const auto arrived = waiting.extract((*next)++);
    if (!arrived) {
        const auto following = waiting.find(*next);
        return Conceal(following == waiting.end() ? ByteView() : following->second.speech);
    }
    concealedInARow = 0;
    channels = arrived.mapped().channels;
    return decoder.Decode(arrived.mapped().speech);
}

std::optional<VoiceFrame> JitterBuffer::Conceal(ByteView following) {
    if (++concealedInARow <= kMostConcealed)
        return decoder.Conceal(following);
    next.reset();
    return std::nullopt;
}

} // namespace drennholt
