#include "playtest/EnemyMeetings.h"

#include "content/enemies/EnemyTemplates.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Queries.h"
#include "game/enemies/BacteriaAI.h"
#include "game/enemies/BoneThiefAI.h"
#include "game/enemies/CeilingHiderAI.h"
#include "game/enemies/DeathMothAI.h"
#include "game/enemies/GooTrigger.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/MineAI.h"
#include "game/enemies/PartyBalloon.h"
#include "game/enemies/PartygoerAI.h"
#include "game/enemies/SCPAI.h"
#include "game/enemies/ScratcherAI.h"
#include "game/enemies/SkinStealerAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/run/SpawnDebugENemy.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

#include <algorithm>
#include <array>

namespace drennholt {

bool Alive(const FirstPersonController& player) {
    return !player.matchStatus->playerDead && !player.matchStatus->inbetweenDeath;
}

bool Hurt(const FirstPersonController& player) {
    return !Alive(player) || player.statusManager->Health < player.statusManager->MaxHealth;
}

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

namespace {

/// Where a kind is spawned: the spawn point nearest to this far from the victim.
constexpr float kMeetingDistance = 12;
/// A kind that comes in sight comes no nearer than this, where there is room.
constexpr float kNearestInSight = 4;
/// A player's eyes, above their feet, and a kind's.
constexpr Vec3 kEyes{0, 1.5f, 0};
/// Where a smiler is looked for, above its feet: what hides that hides it.
constexpr float kSmilerSeenAbove = 0.6f;
/// Further from a smiler that it has not seen than the smiler lets anyone come before it may go.
constexpr float kPeekingDistance = 8;
/// Round a smiler, how far from it and at how many bearings a place to see it from is looked for.
constexpr std::array kViewpointReaches{9.0f, 11.0f};
constexpr int kViewpointTurns = 12;
/// How long a step aside lasts, to see round what hides it.
constexpr double kPeekSeconds = 2.5;
/// How long the others' mines may take to go.
constexpr double kClearingSeconds = 3;

template <class Kind>
Kind* KindOf(const Ref<SceneObject>& enemy) {
    return enemy ? enemy->Get<Kind>() : nullptr;
}

// How each meeting is staged: what the victim does once the kind is there. Each ends once the victim is hurt.

/// Walks up to it and stands there facing it.
Task<void> GoUpTo(Ref<Bot> bot, Ref<SceneObject> enemy) {
    while (enemy && !Hurt(bot->Character())) {
        // After it, wherever it goes: a way to where it stood is given up once it has walked on from there.
        if (const Vec3 aim = enemy->Position(); Distance(bot->Feet(), aim) > kSwingReach * 2)
            co_await bot->WalkTo(aim, kSwingReach, [&] {
                return !enemy || Hurt(bot->Character()) || Distance(enemy->Position(), aim) > kSwingReach * 2;
            });
        if (enemy)
            co_await bot->LookAt(enemy->Position() + kUp);
    }
}

/// Into its territory, where it barks at whoever it sees: met on its rounds at the edge of its territory, or
/// on the way there, it passes by. So the bot goes up to it only while it is well inside, or once it hunts,
/// and otherwise waits for it beside its home, watching.
Task<void> WaitInTerritory(Ref<Bot> bot, Ref<SceneObject> hound) {
    constexpr float kWellInside = 5;
    co_await Until([&] { return !hound || KindOf<HoundAI>(hound)->networkedHasHomePosition; });
    if (!hound)
        co_return;
    const Vec3 home = KindOf<HoundAI>(hound)->networkedHomePosition;
    const auto approachable = [&] {
        const HoundAI& ai = *KindOf<HoundAI>(hound);
        const bool patrols =
            ai.currentState == HoundAI::State::Idle || ai.currentState == HoundAI::State::Patrol;
        return !patrols || Distance(hound->Position(), home) <= ai.territoryRadius - kWellInside;
    };
    while (hound && !Hurt(bot->Character())) {
        if (approachable()) {
            if (const Vec3 aim = hound->Position(); Distance(bot->Feet(), aim) > kSwingReach * 2)
                co_await bot->WalkTo(aim, kSwingReach, [&] {
                    return !hound || Hurt(bot->Character()) || !approachable() ||
                           Distance(hound->Position(), aim) > kSwingReach * 2;
                });
        } else if (Distance(bot->Feet(), home) > 2) {
            co_await bot->WalkTo(home, 1, [&] { return !hound || Hurt(bot->Character()) || approachable(); });
        }
        if (hound)
            co_await bot->LookAt(hound->Position() + kUp);
    }
}

/// The point that far along the way from `from`, or the way's end.
Vec3 AlongWay(const NavPath& way, Vec3 from, float distance) {
    for (const Vec3 corner : way.corners) {
        const float leg = Distance(from, corner);
        if (leg >= distance)
            return from + (corner - from) * (distance / leg);
        distance -= leg;
        from = corner;
    }
    return from;
}

/// Waits for it where it walks to, facing the way that it comes, since it sees only ahead of it; once it
/// comes for the victim, stands facing it. Where the scratcher would get there first, the bot walks out to
/// meet it on its way instead: following it to where it was going, the bot would only ever come up behind it.
Task<void> MeetHeadOn(Ref<Bot> bot, Ref<SceneObject> scratcher) {
    using State = ScratcherAI::State;
    // Slower than a player walks, for the corners; how far ahead of it the bot meets it, and how often it
    // looks again for where that is.
    constexpr float kBotSpeed = 2;
    constexpr float kMeetAhead = 4;
    constexpr double kLookAgainSeconds = 1;
    while (scratcher && !Hurt(bot->Character())) {
        const ScratcherAI& ai = *KindOf<ScratcherAI>(scratcher);
        const bool hunts = ai.currentState == State::Pursue || ai.currentState == State::SlashCombo ||
                           ai.currentState == State::Tired;
        // This peer holds it, and sees its own agent's way.
        const Vec3 ahead = ai.agent->Destination();
        if (hunts || !ai.agent->HasPath() ||
            Distance(Horizontal(bot->Feet()), Horizontal(ahead)) <= kSwingReach) {
            co_await bot->LookAt(scratcher->Position() + kUp);
            continue;
        }
        const bool first = bot->WayTo(ahead) / kBotSpeed < ai.agent->RemainingDistance() / ai.patrolSpeed;
        const Vec3 meet =
            first ? ahead : AlongWay(ai.agent->FindPath(ahead), scratcher->Position(), kMeetAhead);
        const double until = Time().Now() + kLookAgainSeconds;
        co_await bot->WalkTo(meet, Bot::kNear, [&] {
            const ScratcherAI* now = KindOf<ScratcherAI>(scratcher);
            return !now || Hurt(bot->Character()) || now->currentState != State::Patrol ||
                   Distance(now->agent->Destination(), ahead) > 0.1f || (!first && Time().Now() > until);
        });
    }
}

/// Stands where it is, facing it.
Task<void> StandFacing(Ref<Bot> bot, Ref<SceneObject> enemy) {
    while (enemy && !Hurt(bot->Character()))
        co_await bot->LookAt(enemy->Position() + kUp);
}

/// Walks onto it and off again.
Task<void> StepOnAndOff(Ref<Bot> bot, Ref<SceneObject> mine) {
    constexpr float kOff = 1.5f;
    const Vec3 plate = mine->Position();
    const Vec3 back = Normalized(Horizontal(bot->Feet() - plate));
    co_await bot->WalkTo(plate, 0.1f);
    co_await Until([&] { return !mine || KindOf<MineAI>(mine)->IsArmed; });
    // Off the way it came, or, where that ends at a wall that keeps it on the plate, another way.
    for (int turn = 0; turn < 4 && mine && Length(Horizontal(bot->Feet() - plate)) < kOff - 0.3f; ++turn)
        co_await bot->WalkTo(plate + AngleAxis(90.0f * static_cast<float>(turn), kUp) * back * kOff, 0.3f);
}

/// Beside what hides a smiler, a step or two aside opens the line to it: one way, and then back past where it
/// began and on the other way, eyes on it all the while.
Task<void> PeekRound(Ref<Bot> bot, Ref<SceneObject> smiler, std::function<bool()> done) {
    for (const auto& [aside, seconds] :
         {std::pair{Key::D, kPeekSeconds}, std::pair{Key::A, 2 * kPeekSeconds}}) {
        bot->Hold(aside);
        for (const double end = Time().Now() + seconds; smiler && !done() && Time().Now() < end;)
            co_await bot->LookAt(smiler->Position() + kUp);
        bot->Release(aside);
        if (!smiler || done())
            break;
    }
}

/// The nearest place, by the way there, that stands in the open beside a smiler and from which a player's
/// eyes would have a clear line to it. None where walls stand all round it.
std::optional<Vec3> Viewpoint(const Bot& bot, const SceneObject& smiler) {
    const Vec3 eyes = bot.Character().playerCamera->Object().Position() - bot.Feet();
    const QueryFilter solids = QueryFilter::Solids({&bot.Character().Object(), &smiler});
    const Vec3 seen = smiler.Position() + kUp * kSmilerSeenAbove;
    std::optional<Vec3> nearest;
    float nearestWay = kInfinity;
    for (const float reach : kViewpointReaches)
        for (int turn = 0; turn < kViewpointTurns; ++turn) {
            const float angle = 360.0f * static_cast<float>(turn) / kViewpointTurns;
            const Vec3 place = smiler.Position() + AngleAxis(angle, kUp) * Vec3{0, 0, reach};
            const bool open = !Linecast(smiler.Position() + kEyes, place + kEyes, solids) &&
                              !Linecast(place + eyes, seen, solids) &&
                              Linecast(place + kEyes, place - kUp, solids).has_value();
            if (!open)
                continue;
            if (const float way = bot.WayTo(place); way < nearestWay) {
                nearestWay = way;
                nearest = place;
            }
        }
    return nearest;
}

/// Looks at it whenever it shows itself, and once it has been seen a moment, walks up to it: near enough,
/// a smiler must chase or go. One that stares from behind a wall or a shelf is looked for first, from the
/// nearest place in the open beside it, or else from as near as it lets anyone come, peeking round: walking
/// straight up to a smiler that was never seen mostly sends it away.
Task<void> LookBack(Ref<Bot> bot, Ref<SceneObject> smiler) {
    const auto inView = [&] {
        return smiler && !Linecast(bot->Character().playerCamera->Object().Position(),
                                   smiler->Position() + kUp * kSmilerSeenAbove,
                                   QueryFilter::Solids({&bot->Character().Object(), smiler.Get()}))
                              .has_value();
    };
    while (smiler && !Hurt(bot->Character())) {
        const SmilerAI* ai = KindOf<SmilerAI>(smiler);
        if (!ai->LocalVisible()) {
            co_await NextFrame();
            continue;
        }
        co_await bot->LookAt(smiler->Position() + kUp);
        co_await Seconds(1);
        // Only while it stares: one that went before the bot got there is looked for again, not walked to,
        // since every look at it counts towards its chase and a long way there would miss the next.
        const auto staring = [&] {
            return smiler && KindOf<SmilerAI>(smiler)->CurrentState == SmilerAI::SmilerState::Staring;
        };
        const auto seenOrGone = [&] { return !staring() || inView(); };
        if (!seenOrGone()) {
            if (const std::optional<Vec3> place = Viewpoint(*bot, *smiler))
                co_await bot->WalkTo(*place, 1, seenOrGone);
            else
                co_await bot->WalkTo(smiler->Position(), kPeekingDistance, seenOrGone);
            co_await PeekRound(bot, smiler, seenOrGone);
        }
        if (staring())
            co_await bot->WalkTo(smiler->Position(), 3, [&] { return !staring(); });
        // A chase that it leaves to the smiler may never arrive: every few seconds it appears again near the
        // player, as the crow flies, and where walls stand between, its way round from there takes longer
        // than that. The bot goes to meet it.
        const auto chasing = [&] {
            return smiler && KindOf<SmilerAI>(smiler)->CurrentState == SmilerAI::SmilerState::Chasing &&
                   !Hurt(bot->Character());
        };
        while (chasing()) {
            const Vec3 at = smiler->Position();
            co_await bot->WalkTo(at, kSwingReach, [&] {
                return !chasing() || Distance(smiler->Position(), at) > kSwingReach;
            });
            if (chasing())
                co_await bot->LookAt(smiler->Position() + kUp);
        }
        while (smiler && KindOf<SmilerAI>(smiler)->LocalVisible() && !Hurt(bot->Character()))
            co_await bot->LookAt(smiler->Position() + kUp);
    }
}

/// Faces it until it hunts, looking away now and then while it stands in plain sight (a statue that is
/// seen stands still, and only one that is faced through a wall hunts); then turns its back.
Task<void> TurnBack(Ref<Bot> bot, Ref<SceneObject> statue) {
    const auto hunts = [&] { return !statue || KindOf<SCPAI>(statue)->IsChasing(); };
    while (!hunts() && !Hurt(bot->Character())) {
        for (const double until = Time().Now() + 1; !hunts() && Time().Now() < until;)
            co_await bot->LookAt(statue->Position() + kUp);
        for (const double until = Time().Now() + 3; !hunts() && Time().Now() < until;)
            co_await bot->LookAt(bot->Feet() * 2.0f - statue->Position() + kUp);
    }
    while (statue && !Hurt(bot->Character()))
        co_await bot->LookAt(bot->Feet() * 2.0f - statue->Position() + kUp);
}

/// Goes where it can see it, lets it wave and follow, then pops one of its balloons and waits for it. A
/// balloon that it left in its own body, or beyond a wall, is out of a player's reach: the bot leads it on,
/// as a player would, and tries the one that it leaves where it stops next.
Task<void> PopBalloon(Ref<Bot> bot, Ref<SceneObject> partygoer) {
    // A balloon that the bot has not reached in the time the way there takes at a slow walk, and this, is out
    // of reach.
    constexpr float kSlowWalk = 2;
    constexpr double kBalloonSlack = 5;
    // Beyond where it stands by this much, it chooses a new spot near the bot.
    constexpr float kLeadOn = PartygoerAI::kFollowSlack + 3;
    // Away from it by this much, the bot has left the spot that it chose by it: the spot lies within its
    // stride of where it stands.
    constexpr float kLeadAway = PartygoerAI::kFollowSlack + 2;
    const auto state = [&] { return KindOf<PartygoerAI>(partygoer)->networkedCurrentState.Get(); };
    const auto follows = [&] { return partygoer && state() == PartygoerAI::State::Follow; };
    // It may see the bot, and come to it, while the bot is still on its way to where it was.
    const auto noticed = [&] {
        return !partygoer || state() == PartygoerAI::State::Wave || state() == PartygoerAI::State::Follow;
    };
    while (!noticed()) {
        if (Distance(bot->Feet(), partygoer->Position()) > kSwingReach * 3)
            co_await bot->WalkTo(partygoer->Position(), kSwingReach * 2, noticed);
        else if (partygoer)
            co_await bot->LookAt(partygoer->Position() + kUp);
    }
    co_await Until([&] { return !partygoer || state() == PartygoerAI::State::Follow; });
    std::vector<Vec3> outOfReach;
    const auto untried = [&] {
        std::vector<PartyBalloon*> balloons = World().FindAll<PartyBalloon>();
        std::erase_if(balloons, [&](const PartyBalloon* balloon) {
            return balloon->exploded || std::ranges::any_of(outOfReach, [&](Vec3 spot) {
                       return Distance(spot, balloon->Object().Position()) < 0.1f;
                   });
        });
        return balloons;
    };
    while (follows()) {
        co_await Until([&] { return !follows() || !untried().empty(); });
        if (!follows())
            break;
        const std::vector<PartyBalloon*> balloons = untried();
        const Ref<PartyBalloon> balloon =
            **std::ranges::min_element(balloons, {}, [&](const PartyBalloon* one) {
                return Distance(one->Object().Position(), bot->Feet());
            });
        const Vec3 spot = balloon->Object().Position();
        const double until = Time().Now() + bot->WayTo(spot) / kSlowWalk + kBalloonSlack;
        co_await bot->WalkTo(
            spot, 0.2f, [&] { return !balloon || balloon->exploded || !follows() || Time().Now() > until; });
        if (!balloon || balloon->exploded || !follows())
            break;
        outOfReach.push_back(spot);
        // On, to the nearest waypoint of those far enough from where the partygoer stands, on the bot's side
        // of it: a partygoer that has come to stand on the bot's toes keeps it from walking on through it.
        // Where none lies on the bot's side, to the nearest place on the mesh far enough from it whose way
        // nowhere comes nearer to it: out of the pocket that it hems the bot into, by the back way, so that
        // it follows; and only where there is none, to a waypoint beyond it.
        const Vec3 stand = partygoer->Position();
        const Vec3 feet = bot->Feet();
        const std::vector<SceneObject*> nodes = World().FindAllTagged("AINode");
        std::vector<SceneObject*> points = nodes;
        std::erase_if(points, [&](const SceneObject* point) {
            const float fromIt = Distance(point->Position(), stand);
            return fromIt < kLeadOn || fromIt < Distance(point->Position(), feet) + 1;
        });
        if (points.empty())
            if (const std::optional<Vec3> away = bot->WayOut(stand, kLeadAway)) {
                co_await bot->WalkTo(*away, Bot::kNear,
                                     [&] { return !follows() || Distance(bot->Feet(), stand) > kLeadAway; });
                continue;
            }
        if (points.empty()) {
            points = nodes;
            std::erase_if(points, [&](const SceneObject* point) {
                return Distance(point->Position(), stand) < kLeadOn ||
                       !std::isfinite(bot->WayTo(point->Position()));
            });
        }
        if (points.empty())
            break;
        const SceneObject* on = *std::ranges::min_element(
            points, {}, [&](const SceneObject* point) { return bot->WayTo(point->Position()); });
        co_await bot->WalkTo(on->Position(), Bot::kNear,
                             [&] { return !follows() || Distance(bot->Feet(), stand) > kLeadOn; });
    }
    co_await GoUpTo(bot, partygoer);
}

/// Waits for it to settle on its wall, and wakes it with the bat from the floor in front of it: the wall may
/// part two rooms, and the floor nearest to the moth itself lie in the other.
Task<void> WakeWithBat(Ref<Bot> bot, Ref<SceneObject> moth) {
    constexpr float kBeforeTheWall = 0.6f;
    constexpr float kNearestSwing = 0.2f;
    constexpr double kBetweenSwings = 1;
    co_await Until(
        [&] { return !moth || KindOf<DeathMothAI>(moth)->currentState == DeathMothAI::State::Resting; });
    if (!moth)
        co_return;
    const DeathMothAI& ai = *KindOf<DeathMothAI>(moth);
    const Vec3 before = ai.RestAnchor.Get() + ai.RestNormal.Get() * kBeforeTheWall;
    const auto resting = [&] {
        return moth && KindOf<DeathMothAI>(moth)->currentState == DeathMothAI::State::Resting &&
               !Hurt(bot->Character());
    };
    // From the edge of the reach a swing may fall short of it: the bot steps nearer, and swings again.
    for (float near = kSwingReach; resting(); near = std::max(near / 2, kNearestSwing)) {
        co_await bot->WalkTo(Horizontal(before) + kUp * bot->Feet().y, near);
        if (!moth)
            co_return;
        co_await bot->LookAt(moth->Position());
        co_await bot->Press(Key::MouseLeft);
        co_await Seconds(kBetweenSwings);
    }
    co_await GoUpTo(bot, moth);
}

/// Waits for it to hide in its goo, and steps onto the blob that it hides in: a chase from another could
/// take it beyond the reach of its home. Goo that a player stands on wakes it only once, so should another's
/// step send it off to hide again, the bot steps off its blob and onto the one that it hides in now.
Task<void> StepInGoo(Ref<Bot> bot, Ref<SceneObject> bacteria) {
    // Clear of a blob, beyond its edge.
    constexpr float kOffGoo = 2.5f;
    const auto hidden = [&] { return bacteria && KindOf<BacteriaAI>(bacteria)->IsHidden(); };
    const auto over = [&] { return !bacteria || Hurt(bot->Character()); };
    while (!over()) {
        co_await Until([&] { return over() || hidden(); });
        const std::vector<GooTrigger*> goo = World().FindAll<GooTrigger>();
        if (over() || goo.empty())
            break;
        const auto nearest = std::ranges::min_element(goo, {}, [&](const GooTrigger* blob) {
            return Distance(blob->Object().Position(), bacteria->Position());
        });
        const Vec3 blob = (*nearest)->Object().Position();
        if (const Vec3 away = Horizontal(bot->Feet() - blob); Length(away) < kOffGoo)
            co_await bot->WalkTo(blob + (LengthSquared(away) > 0 ? Normalized(away) : kForward) * kOffGoo,
                                 Bot::kNear, over);
        co_await bot->WalkTo(blob, 0.2f, [&] { return over() || !hidden(); });
        while (!over() && hidden())
            co_await bot->LookAt(bacteria->Position() + kUp);
        while (!over() && !hidden())
            co_await bot->LookAt(bacteria->Position() + kUp);
    }
}

/// Waits for it to cling to its ceiling, and walks in below it.
Task<void> WalkBelow(Ref<Bot> bot, Ref<SceneObject> hider) {
    co_await Until([&] {
        return !hider || KindOf<CeilingHiderAI>(hider)->CurrentState() == CeilingHiderAI::State::Hidden;
    });
    // The climb takes a second, and it listens for a player below only once it is up.
    co_await Seconds(1.5);
    if (hider)
        co_await bot->WalkTo(KindOf<CeilingHiderAI>(hider)->HideArea(), 0.3f);
    co_await StandFacing(bot, hider);
}

// What each kind is known for, as this peer sees it; looked at every frame of the meeting.

template <class Kind, auto State, auto Value>
bool InState(const SceneObject& enemy) {
    const Kind* kind = enemy.Get<Kind>();
    return kind && (kind->*State).Get() == Value;
}

/// It strikes only from a chase, which a victim already in its reach when it notices them may never see
/// from one frame's end to the next.
bool GaveChase(const SceneObject& thief) {
    const BoneThiefAI::State state = thief.Get<BoneThiefAI>()->currentState;
    return state == BoneThiefAI::State::Chasing || state == BoneThiefAI::State::Attacking;
}

bool Armed(const SceneObject& mine) {
    return mine.Get<MineAI>()->IsArmed;
}

bool Hunted(const SceneObject& statue) {
    return statue.Get<SCPAI>()->IsChasing();
}

bool Dropped(const SceneObject& hider) {
    return hider.Get<CeilingHiderAI>()->CurrentState() == CeilingHiderAI::State::JumpingDown;
}

bool Woken(const SceneObject& bacteria) {
    return bacteria.Get<BacteriaAI>()->CurrentState() == BacteriaAI::State::Chase;
}

/// It hunts this peer's player, the nearest when it came, and a look from them has turned it toward a
/// waypoint for a moment. It evades for one tick, whose step sets the chase again at once; the sign that
/// lasts until the next step is the way it was sent while it chases.
bool TurnedAway(const SceneObject& stealer) {
    const auto* ai = stealer.Get<SkinStealerAI>();
    const FirstPersonController* victim = LocalCharacter();
    return victim && ai->Target() == &victim->Object() && ai->currentState == SkinStealerAI::State::Chasing &&
           std::ranges::any_of(ai->AINodes(), [&](const Ref<SceneObject>& node) {
               return node && Distance(node->Position(), ai->agent->Destination()) < 0.01f;
           });
}

/// The level's way from `from` to `feet` is whole, and nowhere along it is one of `others` nearer than
/// `feet` is, by a straight line.
bool WayKeepsTo(Vec3 from, Vec3 feet, std::span<const Vec3> others) {
    constexpr float kStep = 1;
    const NavPath way = FindNavPath(from, feet);
    if (!way.IsComplete())
        return false;
    const auto keeps = [&](Vec3 point) {
        return std::ranges::all_of(
            others, [&](Vec3 other) { return Distance(point, feet) < Distance(point, other); });
    };
    for (std::size_t corner = 1; corner < way.corners.size(); ++corner) {
        const Vec3 start = way.corners[corner - 1];
        const Vec3 leg = way.corners[corner] - start;
        const float length = Length(leg);
        for (float along = 0; along < length; along += kStep)
            if (!keeps(start + leg * (along / length)))
                return false;
    }
    return true;
}

const std::array kMeetings{
    Meeting{"HoundAI", "AINode", WaitInTerritory,
            InState<HoundAI, &HoundAI::currentState, HoundAI::State::Barking>, "barks before it chases",
            true},
    Meeting{"BoneThiefAI", "AINode", GoUpTo, GaveChase, "notices and gives chase", true},
    Meeting{"ScratcherAI", "AINode", MeetHeadOn,
            InState<ScratcherAI, &ScratcherAI::currentState, ScratcherAI::State::SlashCombo>,
            "slashes in a combo", true, false, true},
    Meeting{"DeathMothAI", "AINode", WakeWithBat,
            InState<DeathMothAI, &DeathMothAI::currentState, DeathMothAI::State::Resting>, "rests on a wall",
            true},
    Meeting{"PartygoerAI", "AINode", PopBalloon,
            InState<PartygoerAI, &PartygoerAI::networkedCurrentState, PartygoerAI::State::Wave>,
            "waves before it follows", false},
    Meeting{"BacteriaAI", "AINode", StepInGoo, Woken, "wakes from its goo and gives chase", false},
    Meeting{"CeilingHiderAI", "AINode", WalkBelow, Dropped, "drops from its ceiling", false},
    Meeting{"SkinStealerAI", "AINode", StandFacing, TurnedAway,
            "hunts its victim, and turns away from a look", false},
    Meeting{"MineAI", "MineSpawn", StepOnAndOff, Armed, "arms under a boot", false},
    Meeting{"SmilerAI", "AINode", LookBack,
            InState<SmilerAI, &SmilerAI::CurrentState, SmilerAI::SmilerState::Staring>, "stares", false,
            true},
    Meeting{"SCPAI", "AINode", TurnBack, Hunted, "hunts whoever faces it through a wall", false},
};

} // namespace

std::span<const Meeting> Meetings() {
    return kMeetings;
}

Ref<SceneObject> SpawnNear(const Meeting& meeting, const FirstPersonController& victim,
                           std::span<const Vec3> others) {
    const Vec3 feet = victim.Object().Position();
    std::vector<SceneObject*> points = World().FindAllTagged(meeting.spawnTag);
    if (meeting.inSight) {
        std::vector<SceneObject*> seen = points;
        std::erase_if(seen, [&](const SceneObject* point) {
            return Linecast(feet + kEyes, point->Position() + kEyes, QueryFilter::Solids({&victim.Object()}))
                .has_value();
        });
        std::vector<SceneObject*> apart = seen;
        std::erase_if(apart, [&](const SceneObject* point) {
            return Distance(point->Position(), feet) < kNearestInSight;
        });
        if (!apart.empty())
            points = apart;
        else if (!seen.empty())
            points = seen;
    }
    std::vector<SceneObject*> alone = points;
    std::erase_if(alone,
                  [&](const SceneObject* point) { return !WayKeepsTo(point->Position(), feet, others); });
    if (!alone.empty())
        points = alone;
    if (points.empty())
        return {};
    const auto at = std::ranges::min_element(points, {}, [&](const SceneObject* point) {
        return std::abs(Distance(point->Position(), feet) - kMeetingDistance);
    });
    const Vec3 toVictim = Horizontal(feet - (*at)->Position());
    const Quat facing = meeting.inSight && LengthSquared(toVictim) > 0 ? LookRotation(toVictim) : kNoRotation;
    const NetworkTemplates& templates = Service<NetworkTemplates>();
    const Template* kind = templates.Find(NetworkTemplates::KindOf(meeting.kind));
    const Template* spawner = templates.Find(NetworkTemplates::KindOf(kDebugSpawnerTemplate));
    if (!kind || !spawner)
        return {};
    // As a tester does: the spawner puts the kind where it stands, facing as it faces, and has done its work.
    const Ref<NetworkObject> placed = NetworkRunner::instance()->Spawn(
        *spawner, (*at)->Position(), facing, kNoPlayer,
        [kind](NetworkObject& object) { object.Object().Get<SpawnDebugENemy>()->prefabToSpawn = kind; });
    if (!placed)
        return {};
    const Ref<NetworkObject> spawned = placed->Object().Get<SpawnDebugENemy>()->Spawned();
    placed->Despawn();
    return spawned ? Ref<SceneObject>(spawned->Object()) : Ref<SceneObject>();
}

Ref<SceneObject> Local(NetworkId id) {
    for (const NetworkObject* object : World().FindAll<NetworkObject>())
        if (object->IsValid() && object->Id() == id)
            return Ref<SceneObject>(object->Object());
    return {};
}

void Dismiss(const Ref<SceneObject>& enemy) {
    if (enemy)
        enemy->Get<NetworkObject>()->Despawn();
    for (GooTrigger* goo : World().FindAll<GooTrigger>())
        if (!goo->ambusherAI && goo->HasStateAuthority())
            goo->NetObject()->Despawn();
}

Task<void> ClearMines(Ref<Bot> bot) {
    for (MineAI* mine : World().FindAll<MineAI>())
        if (mine->HasStateAuthority())
            mine->NetObject()->Despawn();
    const double start = Time().Now();
    co_await Until(
        [&] { return World().FindAll<MineAI>().empty() || Time().Now() - start > kClearingSeconds; });
    bot->Survey();
}

} // namespace drennholt
