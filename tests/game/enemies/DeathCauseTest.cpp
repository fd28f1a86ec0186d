#include "game/enemies/EnemyLab.h"
#include "game/player/PlayerDamageSystem.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

#include <map>

namespace drennholt {

namespace {

/// Out of the way, down the tunnel, so that nothing is met while the causes are read.
constexpr Vec3 kAside{0, 0, 18};

class DeathCauseTest : public GameplayTest {};

/// Whatever can kill a player names its cause, and the players' board shows that cause in words.
TEST_F(DeathCauseTest, EveryDamageSourceGivesACauseThatTheBoardReadsInWords) {
    const std::map<std::string, std::string, std::less<>> board = {
        {"LeftBehind", "Left behind"}, {"Smiler", "Smiled at"},
        {"BoneThief", "Deboned"},      {"Hound", "Mauled"},
        {"SkinStealer", "Skinned"},    {"Scratcher", "Clawed"},
        {"Statue", "Looked away"},     {"Partygoer", "Last dance"},
        {"Bacteria", "Dissolved"},     {"CeilingHider", "Dropped on"},
        {"DeathMoth", "Moth-eaten"},
    };
    const Player player = PlayAlone();
    // The round's own, and every source that the scene and the spawned kinds hold.
    std::map<std::string, std::string> causes{{std::string(RoundManager::kLeftBehind), "the round"}};
    player.Do([&] {
        BakeLab(kAside);
        for (const auto& [name, kind] : SpawnManager::instance()->enemyKinds) {
            const Template* prefab =
                Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kind.enemyPrefab));
            ASSERT_TRUE(prefab) << name;
            NetworkRunner::instance()->Spawn(*prefab, kAside);
        }
    });
    Run(0.2);
    player.Do([&] {
        for (const PlayerDamageSystem* source : World().FindAll<PlayerDamageSystem>(Inactive::Include))
            if (source->setDetail)
                causes.emplace(source->detailToAdd, source->Describe());
        for (const PlayerTriggerZone* zone : World().FindAll<PlayerTriggerZone>(Inactive::Include))
            if (zone->setDetail)
                causes.emplace(zone->detailToAdd, zone->Describe());
    });
    EXPECT_GE(causes.size(), 10u) << "the kinds were not all spawned";

    for (const auto& [code, source] : causes) {
        const auto row = board.find(code);
        ASSERT_NE(row, board.end()) << source << " gives the cause \"" << code << "\", which the board lacks";
        player.Do([&] { player.character->matchStatus->SetDetail(code); });
        EXPECT_EQ(*player.character->matchStatus->playerDetail, row->second) << source;
    }
}

} // namespace

} // namespace drennholt
