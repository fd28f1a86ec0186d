#include "game/enemies/BoneThiefAI.h"
#include "game/enemies/DeathMothAI.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/MineAI.h"
#include "game/enemies/PartyBalloon.h"
#include "game/enemies/PartygoerAI.h"
#include "game/enemies/SCPAI.h"
#include "game/enemies/ScratcherAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Errands.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

#include <algorithm>

namespace drennholt {

namespace {

/// How long a meeting may take, from the spawn to the hurt.
constexpr double kMeetingSeconds = 150;
/// From the hurt to the last swing.
constexpr double kBattingSeconds = 40;
constexpr double kTimeout = 2400;
/// Where a kind is spawned: the spawn point nearest to this far from the victim.
constexpr float kMeetingDistance = 12;
/// Near enough for the bat.
constexpr float kSwingReach = 1.6f;
constexpr double kSwingSeconds = 1.3;

bool Alive(const FirstPersonController& player) {
    return !player.matchStatus->playerDead && !player.matchStatus->inbetweenDeath;
}

bool Hurt(const FirstPersonController& player) {
    return !Alive(player) || player.statusManager->Health < player.statusManager->MaxHealth;
}

template <class Kind>
Kind* KindOf(const Ref<SceneObject>& enemy) {
    return enemy ? enemy->Get<Kind>() : nullptr;
}

// How each meeting is staged: what the victim does once the kind is there. Each ends once the victim is hurt.

/// Walks up to it and stands there facing it.
Task<void> GoUpTo(Ref<Bot> bot, Ref<SceneObject> enemy) {
    while (enemy && !Hurt(bot->Character())) {
        if (Distance(bot->Feet(), enemy->Position()) > kSwingReach * 2)
            co_await bot->WalkTo(enemy->Position(), kSwingReach);
        if (enemy)
            co_await bot->LookAt(enemy->Position() + kUp);
    }
}

/// Walks onto it and off again.
Task<void> StepOnAndOff(Ref<Bot> bot, Ref<SceneObject> mine) {
    const Vec3 plate = mine->Position();
    co_await bot->WalkTo(plate, 0.1f);
    co_await Until([&] { return !mine || KindOf<MineAI>(mine)->IsArmed; });
    co_await bot->WalkTo(plate + (bot->Feet() - plate) + Vec3(1.5f, 0, 0), 0.3f);
}

/// Looks at it whenever it shows itself, and waits for it.
Task<void> LookBack(Ref<Bot> bot, Ref<SceneObject> smiler) {
    while (smiler && !Hurt(bot->Character())) {
        if (KindOf<SmilerAI>(smiler)->LocalVisible())
            co_await bot->LookAt(smiler->Position() + kUp);
        co_await NextFrame();
    }
}

/// Faces it through a wall until it hunts, then turns its back.
Task<void> TurnBack(Ref<Bot> bot, Ref<SceneObject> statue) {
    while (statue && !KindOf<SCPAI>(statue)->IsChasing() && !Hurt(bot->Character()))
        co_await bot->LookAt(statue->Position() + kUp);
    while (statue && !Hurt(bot->Character()))
        co_await bot->LookAt(bot->Feet() * 2.0f - statue->Position() + kUp);
}

/// Lets it wave and follow, then pops one of its balloons and waits for it.
Task<void> PopBalloon(Ref<Bot> bot, Ref<SceneObject> partygoer) {
    co_await Until([&] {
        return !partygoer ||
               KindOf<PartygoerAI>(partygoer)->networkedCurrentState == PartygoerAI::State::Follow;
    });
    co_await Until([] { return !World().FindAll<PartyBalloon>().empty(); });
    const PartyBalloon* balloon = World().FindAll<PartyBalloon>().front();
    co_await bot->WalkTo(balloon->Object().Position(), 0.2f);
    co_await GoUpTo(bot, partygoer);
}

/// Waits for it to settle on its wall, and wakes it with the bat.
Task<void> WakeWithBat(Ref<Bot> bot, Ref<SceneObject> moth) {
    co_await Until(
        [&] { return !moth || KindOf<DeathMothAI>(moth)->currentState == DeathMothAI::State::Resting; });
    co_await bot->WalkTo(moth->Position(), kSwingReach);
    co_await bot->LookAt(moth->Position());
    co_await bot->Press(Key::MouseLeft);
    co_await GoUpTo(bot, moth);
}

// What each kind is known for, as its holder sees it; looked at every frame of the meeting.

template <class Kind, auto State, auto Value>
bool InState(const SceneObject& enemy) {
    const Kind* kind = enemy.Get<Kind>();
    return kind && (kind->*State).Get() == Value;
}

bool Exploded(const SceneObject& mine) {
    return mine.Get<MineAI>()->IsArmed;
}

bool Hunted(const SceneObject& statue) {
    return statue.Get<SCPAI>()->IsChasing();
}

/// Dead, for the kinds that can be.
bool Downed(const SceneObject& enemy) {
    if (const auto* hound = enemy.Get<HoundAI>())
        return hound->isDead;
    if (const auto* thief = enemy.Get<BoneThiefAI>())
        return thief->isDead;
    if (const auto* moth = enemy.Get<DeathMothAI>())
        return moth->Dead;
    if (const auto* scratcher = enemy.Get<ScratcherAI>())
        return scratcher->Dead;
    return false;
}

/// One kind's meeting with a bot.
struct Meeting {
    /// The class, which names its template and its entry in the levels' tables.
    std::string_view kind;
    /// The tag of the level's points at which it is spawned.
    std::string_view spawnTag;
    Task<void> (*stage)(Ref<Bot>, Ref<SceneObject>);
    /// What it is known for, which it must have done by the time it hurts the victim.
    bool (*knownFor)(const SceneObject&);
    std::string_view knownForText;
    /// It dies to the bat.
    bool damageable = false;
};

// A kind that kills comes last in a round, which its victim's death ends.
const std::array kMeetings{
    Meeting{"HoundAI", "AINode", GoUpTo, InState<HoundAI, &HoundAI::currentState, HoundAI::State::Barking>,
            "barks before it chases", true},
    Meeting{"BoneThiefAI", "AINode", GoUpTo,
            InState<BoneThiefAI, &BoneThiefAI::currentState, BoneThiefAI::State::Chasing>, "gives chase",
            true},
    Meeting{"ScratcherAI", "AINode", GoUpTo,
            InState<ScratcherAI, &ScratcherAI::currentState, ScratcherAI::State::Pursue>, "pursues", true},
    Meeting{"DeathMothAI", "AINode", WakeWithBat,
            InState<DeathMothAI, &DeathMothAI::currentState, DeathMothAI::State::Resting>, "rests on a wall",
            true},
    Meeting{"PartygoerAI", "AINode", PopBalloon,
            InState<PartygoerAI, &PartygoerAI::networkedCurrentState, PartygoerAI::State::Wave>, "waves",
            false},
    Meeting{"MineAI", "MineSpawn", StepOnAndOff, Exploded, "arms under a boot", false},
    Meeting{"SmilerAI", "AINode", LookBack,
            InState<SmilerAI, &SmilerAI::CurrentState, SmilerAI::SmilerState::Staring>, "stares", false},
    Meeting{"SCPAI", "AINode", TurnBack, Hunted, "hunts whoever looks away", false},
};

/// What came of each meeting, by kind.
struct Log {
    std::vector<std::pair<std::string, bool>> hurt;
    std::vector<std::string> faults;
    int round = 0;
    bool over = false;
};

Ref<SceneObject> SpawnNear(const Meeting& meeting, Vec3 victim) {
    std::vector<SceneObject*> points = World().FindAllTagged(meeting.spawnTag);
    if (points.empty())
        return {};
    const auto at = std::ranges::min_element(points, {}, [&](const SceneObject* point) {
        return std::abs(Distance(point->Position(), victim) - kMeetingDistance);
    });
    const Template* kind = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(meeting.kind));
    const Ref<NetworkObject> spawned =
        kind ? NetworkRunner::instance()->Spawn(*kind, (*at)->Position()) : nullptr;
    return spawned ? Ref<SceneObject>(spawned->Object()) : Ref<SceneObject>();
}

/// Swings until it is down.
Task<void> Bat(Ref<Bot> bot, Ref<SceneObject> enemy) {
    const double start = Time().Now();
    while (enemy && !Downed(*enemy) && Alive(bot->Character()) && Time().Now() - start < kBattingSeconds) {
        if (Distance(bot->Feet(), enemy->Position()) > kSwingReach)
            co_await bot->WalkTo(enemy->Position(), kSwingReach * 0.7f);
        co_await bot->LookAt(enemy->Position() + kUp * 0.5f);
        co_await bot->Press(Key::MouseLeft);
        co_await Seconds(kSwingSeconds);
    }
}

Task<bool> Meet(Ref<Bot> bot, const Meeting& meeting, std::shared_ptr<Log> log) {
    FirstPersonController& victim = bot->Character();
    // Each meeting starts whole, as a player would after a round.
    victim.statusManager->FullRestore();
    const Ref<SceneObject> enemy = SpawnNear(meeting, bot->Feet());
    if (!enemy) {
        log->faults.push_back(fmt::format("{} could not be spawned in the level.", meeting.kind));
        co_return true;
    }
    fmt::print("met {} at {:.0f} m\n", meeting.kind, Distance(enemy->Position(), bot->Feet()));
    bool known = false;
    const double start = Time().Now();
    RoutineHandle staging =
        bot->StartRoutine([](Ref<Bot> bot, Ref<SceneObject> enemy, const Meeting* meeting) -> Routine {
            co_await meeting->stage(bot, enemy);
        }(bot, enemy, &meeting));
    co_await Until([&] {
        known = known || (enemy && meeting.knownFor(*enemy));
        return Hurt(victim) || Time().Now() - start > kMeetingSeconds;
    });
    staging.Stop();
    const bool hurt = Hurt(victim);
    log->hurt.emplace_back(meeting.kind, hurt);
    if (!hurt)
        log->faults.push_back(
            fmt::format("{} did not hurt {} in {:.0f} s.", meeting.kind, bot->Name(), kMeetingSeconds));
    if (!known)
        log->faults.push_back(fmt::format("{} hurt {}, and was not seen to do what it is known for: {}.",
                                          meeting.kind, bot->Name(), meeting.knownForText));
    if (meeting.damageable && Alive(victim)) {
        co_await Bat(bot, enemy);
        if (enemy && !Downed(*enemy))
            log->faults.push_back(fmt::format("{} did not die to the bat.", meeting.kind));
    }
    if (enemy && Alive(victim))
        enemy->Get<NetworkObject>()->Despawn();
    co_return Alive(victim);
}

/// The first player meets each kind in turn, a round at a time: into the level, and down the table until a
/// kind kills it.
Routine Victim(Ref<Bot> bot, std::shared_ptr<Log> log) {
    co_await bot->PickUpNearest(
        [](const ItemObject& item) { return item.itemDetails.itemCode == "BaseballBat"; });
    bot->wary = false;
    std::size_t next = 0;
    while (next < kMeetings.size()) {
        const int resets = log->round;
        co_await PullLever(bot);
        co_await EnterLevel(bot);
        // The level's own enemies would come between a kind and its meeting.
        SpawnManager::instance()->StopSpawning();
        bool alive = true;
        while (alive && next < kMeetings.size())
            alive = co_await Meet(bot, kMeetings[next++], log);
        if (alive) {
            co_await ReturnToLab(bot);
            co_await PullLever(bot);
        }
        co_await Until([&] { return log->round > resets; });
        co_await Seconds(3);
        // Back on the lab's floor, whichever way it came.
        bot->Survey();
    }
    log->over = true;
}

Verdict Play(Crew& crew) {
    Verdict verdict;
    const auto log = std::make_shared<Log>();
    const Member& first = crew.members.front();
    first.device->Do([&] {
        Service<RoundEvents>().roundReset.Connect(first.bot.Get(), [log] { ++log->round; });
        first.bot->StartRoutine(Victim(first.bot, log));
    });
    if (!crew.RunUntil([&] { return log->over; }, kTimeout))
        verdict.faults.emplace_back("The meetings were not over in time.");
    verdict.rounds = log->round;
    std::ranges::move(log->faults, std::back_inserter(verdict.faults));
    for (const auto& [kind, hurt] : log->hurt)
        verdict.kinds.emplace_back(kind, hurt);
    return verdict;
}

} // namespace

Scenario EnemiesScenario() {
    return {
        "enemies",
        "Each kind in turn meets a bot in the level and does what it is known for, up to hurting it; those "
        "that can be killed die to the bat",
        Play, [](int) { Prefs().SetInt(kTutorialPrefKey, 1); }};
}

} // namespace drennholt
