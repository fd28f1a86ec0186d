#pragma once

#include "engine/core/Utc.h"

#include <cstdint>
#include <string>

namespace drennholt {

/// What analytics remembers from the first event until the game closes. A device's service, for
/// `FirebasePlayerAnalytics` alone.
struct AnalyticsSession {
    /// Empty until the session has begun.
    std::string sessionId;
    UtcTicks sessionStartedUtc = 0;

    // Where the player is, for the events whose senders cannot know.
    std::string currentScene = "unknown";
    int lastKnownRun = 0;
    std::string lastKnownLevel = "unknown";
    std::string lastKnownMode = "unknown";

    std::int64_t eventsLoggedThisSession = 0;
    std::int64_t scenesVisitedThisSession = 0;
    std::int64_t adRequestsThisSession = 0;
    std::int64_t adShowsThisSession = 0;
    std::int64_t rewardedAdsEarnedThisSession = 0;
    std::int64_t currencyEarnedThisSession = 0;
    std::int64_t currencySpentThisSession = 0;
    std::int64_t itemsPickedThisSession = 0;
    std::int64_t itemsDroppedThisSession = 0;
    std::int64_t itemsSoldThisSession = 0;
    std::int64_t damageEventsThisSession = 0;
    std::int64_t deathsThisSession = 0;
    std::int64_t runsStartedThisSession = 0;
    std::int64_t runsCompletedThisSession = 0;
    std::int64_t quotasMetThisSession = 0;
    std::int64_t quotasFailedThisSession = 0;
};

} // namespace drennholt
