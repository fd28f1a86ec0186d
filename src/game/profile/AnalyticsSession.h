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

    std::int64_t eventsLogged = 0;
    std::int64_t scenesVisited = 0;
    std::int64_t adRequests = 0;
    std::int64_t adShows = 0;
    std::int64_t rewardedAdsEarned = 0;
    std::int64_t currencyEarned = 0;
    std::int64_t currencySpent = 0;
    std::int64_t itemsPicked = 0;
    std::int64_t itemsDropped = 0;
    std::int64_t itemsSold = 0;
    std::int64_t damageEvents = 0;
    std::int64_t deaths = 0;
    std::int64_t runsStarted = 0;
    std::int64_t runsCompleted = 0;
    std::int64_t quotasMet = 0;
    std::int64_t quotasFailed = 0;
};

} // namespace drennholt
