#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// The bookkeeping of a search through the level's waypoints.
class AISearchRoutine : public Component {
public:
    /// From where the search began to the waypoint it is making for; 0 without one.
    float GetCurrentDistanceOfSearch() const {
        return currentTargetNode ? Distance(currentSearchStartPosition, currentTargetNode->Position()) : 0;
    }

    std::vector<Ref<SceneObject>> unsearchedNodes;
    Ref<SceneObject> currentTargetNode;
    Ref<SceneObject> nextTargetNode;
    Vec3 currentSearchStartPosition{};
    bool waitingForTargetNode = false;
    bool choseTargetNode = false;
    bool loopSearch = true;
    bool inProgress = false;
    bool calculatingNodeInSearch = false;
    bool startedSearchAtSelf = false;
    bool randomized = false;
    bool onlySearchNodesInLOS = false;
    int timesFinishingSearch = 0;
    int nodesEliminatedInCurrentSearch = 0;
    float searchWidth = 200;
    int searchPrecision = 5;
};

} // namespace drennholt
