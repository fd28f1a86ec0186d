#include "game/enemies/SCPAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/items/ItemSlot.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/StatusManager.h"
#include "game/player/hands/HeldItems.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkRunner.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Attempt.h"
#include "playtest/EnemyMeetings.h"
#include "playtest/Errands.h"
#include "playtest/Scenario.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace drennholt {

namespace {

/// How long a meeting may take, from the spawn to the hurt: a smiler may show itself several times first.
constexpr double kMeetingSeconds = 240;
/// From the hurt to the last swing.
constexpr double kBattingSeconds = 40;
constexpr double kTimeout = 3600;
/// What the run clock must still have for a meeting to begin: time for most meetings, and for the way
/// back to the lab after it.
constexpr double kMeetingReserve = 120;
/// A meeting that runs on until the clock has only this left is called off: the way back to the lab,
/// from wherever it took the victim. More when the nearest door back is farther than it allows.
constexpr double kWayBackSeconds = 75;
/// For a way back longer than the least: at a walk, and time to find the door and go through it.
constexpr float kWayBackSpeed = 3;
constexpr double kDoorSeconds = 15;
/// How far a victim goes from the others first, beyond a hound's leash and out of the others' sight.
constexpr float kApart = 50;
constexpr double kSwingSeconds = 1.3;
/// Nearer than this, along the ground, an enemy stands under the feet; the bot steps back from it, or aside
/// when a wall is behind.
constexpr float kUnderFoot = 0.5f;
constexpr std::array kStepKeys{Key::S, Key::A, Key::S, Key::D};
constexpr double kStepSeconds = 0.2;
/// Beyond this the bot follows the way to it; nearer, it walks straight at it, for at most a second.
constexpr float kCloseInDistance = 4;
constexpr double kCloseInSeconds = 1;
/// How long a smiler may take to choose whom it haunts.
constexpr double kChoosingSeconds = 10;
/// Another trip for loot only while the run clock has this left: a trip, and a meeting or two after it.
constexpr double kTripReserve = 200;
/// Where whoever carries the bat leaves it while they carry loot or sell: in the lab, beyond its floor,
/// so that it is not sold with the loot.
constexpr Vec3 kBatSpot{5, 0, 3.2f};

/// What the players tell each other, as over voice: who meets which kind, and what came of it.
struct Board {
    explicit Board(int members)
        : alive(static_cast<std::size_t>(members), true), inLevel(alive.size(), false), back(alive.size()),
          hurt(alive.size()), armed(alive.size()), feet(alive.size()), playerIds(alive.size(), -1),
          resets(alive.size()), crew(std::make_shared<Crewboard>(members)), batLeft(alive.size(), false) {}

    int Members() const { return static_cast<int>(alive.size()); }
    /// The current row's victim, in turn among those alive in the level, once all of them are there: a
    /// kind that dies to the bat meets whoever carries one. None when nobody may.
    int NextVictim() const {
        std::vector<int> ready;
        for (int member = 0; member < Members(); ++member) {
            const auto index = static_cast<std::size_t>(member);
            if (alive[index] && !inLevel[index])
                return -1;
            if (alive[index] && (armed[index] || !Meetings()[row].damageable))
                ready.push_back(member);
        }
        return ready.empty() ? -1 : ready[row % ready.size()];
    }
    /// Where the others alive stand, besides `member`.
    std::vector<Vec3> Others(int member) const {
        std::vector<Vec3> others;
        for (int other = 0; other < Members(); ++other)
            if (other != member && alive[static_cast<std::size_t>(other)])
                others.push_back(feet[static_cast<std::size_t>(other)]);
        return others;
    }
    /// The first of those alive, who shuts the portal once the others are back.
    bool Leads(int member) const { return std::ranges::find(alive, true) - alive.begin() == member; }
    /// Everyone alive has come back to the lab.
    bool AllBack() const {
        for (std::size_t index = 0; index < alive.size(); ++index)
            if (alive[index] && !back[index])
                return false;
        return true;
    }

    std::size_t row = 0;
    /// The round being played, counted from 1, and the last whose portal was opened for the crew.
    int round = 1;
    int opened = 0;
    /// The clock is too far gone for another meeting: everyone alive goes back, and the round ends.
    bool homeward = false;
    /// The victim waits for everyone to be whole before it spawns its kind.
    bool waitingForAll = false;
    /// Whoever spawns the current row's kind and sees its meeting through; none between meetings.
    int victim = -1;
    /// Whoever stages it: the victim, or whom the kind chose.
    int stager = -1;
    /// What the stager meets, by its network id.
    NetworkId staged{};
    /// Each member's own view of its player, as of its last frame, and what it told the others.
    std::vector<bool> alive, inLevel, back, hurt, armed;
    std::vector<Vec3> feet;
    std::vector<int> playerIds;
    std::vector<int> resets;
    std::vector<std::pair<std::string, bool>> kinds;
    std::vector<std::string> faults;
    bool over = false;
    /// The loot for the quota: who sells in turn, and what came back from the level for the next sale.
    std::shared_ptr<Crewboard> crew;
    int fetched = 0;
    int sales = 0;
    /// Each member's bat lies in the lab, for them to take again once they are back.
    std::vector<bool> batLeft;
};

/// What the clock must leave the victim for the way back from where it stands, to the nearest door back;
/// found again each second, as it moves.
class WayBack {
public:
    explicit WayBack(const Bot& bot) : bot(bot) {}

    double Seconds() {
        if (Time().Now() >= due) {
            float way = kInfinity;
            for (const SceneObject* door : World().FindAllTagged("ReturnDoor"))
                way = std::min(way, bot.WayTo(door->Position()));
            seconds = std::isfinite(way) ? std::max(kWayBackSeconds, way / kWayBackSpeed + kDoorSeconds)
                                         : kWayBackSeconds;
            due = Time().Now() + 1;
        }
        return seconds;
    }
    /// The clock leaves no more than the way back.
    bool Due() { return RunClockLeft() < Seconds(); }
    /// The clock leaves time for a meeting here, and for the way back after it.
    bool LeavesMeeting() { return RunClockLeft() >= kMeetingReserve - kWayBackSeconds + Seconds(); }

private:
    const Bot& bot;
    double seconds = kWayBackSeconds;
    double due = 0;
};

/// Away from the others, so that the kind meets its victim alone: the waypoint nearest to the victim of
/// those far enough from everyone else. The nearest by a straight line may lie far along the way, and the
/// victim goes no farther from the doors back than the clock leaves time for a meeting and the way back.
Task<void> GoApart(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    const std::vector<Vec3> others = board->Others(member);
    if (others.empty())
        co_return;
    const auto nearestOther = [&](Vec3 point) {
        float nearest = kInfinity;
        for (const Vec3 other : others)
            nearest = std::min(nearest, Distance(point, other));
        return nearest;
    };
    std::vector<SceneObject*> points = World().FindAllTagged("AINode");
    std::erase_if(points, [&](const SceneObject* point) { return nearestOther(point->Position()) < kApart; });
    if (points.empty())
        co_return;
    const auto nearest = std::ranges::min_element(
        points, {}, [&](const SceneObject* point) { return Distance(point->Position(), bot->Feet()); });
    WayBack wayBack(*bot);
    if (nearestOther(bot->Feet()) < kApart)
        co_await bot->WalkTo((*nearest)->Position(), Bot::kNear, [&] { return !wayBack.LeavesMeeting(); });
}

/// Near enough to swing: along the way while it is far, and then straight at it, since its own body may
/// stand where the way ends. One killed on the way wakes in the lab, and walks no further.
Task<void> CloseIn(Ref<Bot> bot, Ref<SceneObject> enemy) {
    const FirstPersonController& victim = bot->Character();
    const auto gone = [&] { return !enemy || !Alive(victim) || !victim.playerInLevel; };
    if (Distance(bot->Feet(), enemy->Position()) > kCloseInDistance)
        co_await bot->WalkTo(enemy->Position(), kCloseInDistance / 2, gone);
    for (const double until = Time().Now() + kCloseInSeconds;
         !gone() && Distance(bot->Feet(), enemy->Position()) > kSwingReach && Time().Now() < until;) {
        co_await bot->LookAt(enemy->Position() + kUp * 0.5f);
        bot->Hold(Key::W);
    }
    bot->Release(Key::W);
}

/// Swings until it is down. A bone thief strikes faster than a bat swings, so the victim is made whole
/// before each swing: what is tried here is that the blows land and kill, not who would win.
Task<void> Bat(Ref<Bot> bot, Ref<SceneObject> enemy, WayBack wayBack) {
    const FirstPersonController& victim = bot->Character();
    const double start = Time().Now();
    std::size_t steps = 0;
    while (enemy && !Downed(*enemy) && Alive(victim) && victim.playerInLevel &&
           Time().Now() - start < kBattingSeconds && !wayBack.Due()) {
        bot->Character().statusManager->FullRestore();
        co_await CloseIn(bot, enemy);
        if (!enemy || !Alive(victim) || !victim.playerInLevel)
            break;
        // One that stands right under the feet is beneath the bat's reach, which begins a little ahead: a
        // step away, held through the swing, brings it out in front, as it follows.
        const bool underFoot = Distance(Horizontal(bot->Feet()), Horizontal(enemy->Position())) < kUnderFoot;
        const Key step = kStepKeys.at(steps % kStepKeys.size());
        if (underFoot) {
            ++steps;
            bot->Hold(step);
            co_await Seconds(kStepSeconds);
        } else {
            co_await bot->LookAt(enemy->Position() + kUp * 0.5f);
        }
        co_await bot->Press(Key::MouseLeft);
        co_await Seconds(kSwingSeconds);
        bot->Release(step);
    }
}

/// Runs the meeting's staging on this peer while this member is its stager.
Routine Stage(Ref<Bot> bot, const Meeting* meeting, Ref<SceneObject> enemy) {
    co_await meeting->stage(bot, enemy);
}

/// Whether everyone alive is whole again.
bool AllWhole(const Board& board) {
    for (std::size_t index = 0; index < board.alive.size(); ++index)
        if (board.alive[index] && board.hurt[index])
            return false;
    return true;
}

/// The victim's side of a meeting: spawns the kind, hands its staging to whom it chose, and waits for the
/// hurt; then bats it down if it can be. False when the clock called it off, to be met again next round.
Task<bool> Meet(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    const Meeting& meeting = Meetings()[board->row];
    FirstPersonController& victim = bot->Character();
    // Each meeting starts whole, as a player would after a round.
    victim.statusManager->FullRestore();
    co_await GoApart(bot, member, board);
    board->waitingForAll = true;
    co_await Until([&] { return AllWhole(*board) || !victim.playerInLevel; });
    board->waitingForAll = false;
    // The round ended meanwhile, and the victim is back in the lab, or the way apart and the wait took what
    // the clock had for the meeting: the kind is met next round. A victim kept out too long would die with
    // the round's end, and what it carries with it, the bat too.
    if (!victim.playerInLevel)
        co_return false;
    WayBack wayBack(*bot);
    if (!wayBack.LeavesMeeting()) {
        fmt::print("{} was put off to the next round with {:.0f} s left on the clock\n", meeting.kind,
                   RunClockLeft());
        co_return false;
    }
    const Ref<SceneObject> enemy = SpawnNear(meeting, victim, board->Others(member));
    if (!enemy) {
        board->faults.push_back(fmt::format("{} could not be spawned in the level.", meeting.kind));
        co_return true;
    }
    fmt::print("{} met {} at {:.0f} m, {:.0f} s before the clock runs out\n", bot->Name(), meeting.kind,
               Distance(enemy->Position(), bot->Feet()), RunClockLeft());
    int stager = member;
    if (meeting.choosesVictim) {
        const SmilerAI& smiler = *enemy->Get<SmilerAI>();
        const double asked = Time().Now();
        co_await Until(
            [&] { return smiler.HauntedPlayerId >= 0 || Time().Now() - asked > kChoosingSeconds; });
        const auto chosen = std::ranges::find(board->playerIds, smiler.HauntedPlayerId.Get());
        if (chosen == board->playerIds.end()) {
            board->faults.push_back(fmt::format("{} chose nobody of the crew.", meeting.kind));
            enemy->Get<NetworkObject>()->Despawn();
            co_return true;
        }
        stager = static_cast<int>(chosen - board->playerIds.begin());
        fmt::print("{} haunts {}\n", meeting.kind, stager + 1);
    }
    const auto stagerIndex = static_cast<std::size_t>(stager);
    board->staged = enemy->Get<NetworkObject>()->Id();
    board->stager = stager;

    // The victim stages it here; whom the kind chose does so on their own peer.
    RoutineHandle staging;
    if (stager == member)
        staging = bot->StartRoutine(Stage(bot, &meeting, enemy));
    bool known = false;
    const double start = Time().Now();
    co_await Until([&] {
        known = known || (enemy && meeting.knownFor(*enemy));
        return board->hurt[stagerIndex] || Time().Now() - start > kMeetingSeconds || wayBack.Due();
    });
    board->stager = -1;
    staging.Stop();
    bot->LetGo();
    const bool hurt = board->hurt[stagerIndex];
    const auto callOff = [&] {
        fmt::print("{} was called off with {:.0f} s left on the clock\n", meeting.kind, RunClockLeft());
        Dismiss(enemy);
    };
    if (!hurt && wayBack.Due()) {
        callOff();
        co_return false;
    }
    // The clock may send the victim back before the bat's time is up: the kind is met again, from its spawn.
    const double batting = Time().Now();
    const bool batted = meeting.damageable && Alive(victim);
    if (batted)
        co_await Bat(bot, enemy, wayBack);
    const bool standing = batted && enemy && !Downed(*enemy);
    if (standing && wayBack.Due() && Time().Now() - batting < kBattingSeconds) {
        callOff();
        co_return false;
    }
    board->kinds.emplace_back(meeting.kind, hurt);
    if (!hurt)
        board->faults.push_back(
            fmt::format("{} did not hurt player {} in {:.0f} s.", meeting.kind, stager + 1, kMeetingSeconds));
    if (hurt && !known)
        board->faults.push_back(
            fmt::format("{} hurt player {}, and was not seen to do what it is known for: {}.", meeting.kind,
                        stager + 1, meeting.knownForText));
    if (standing)
        board->faults.push_back(fmt::format("{} did not die to the bat.", meeting.kind));
    // A body left lying would count as company to the next kind.
    Dismiss(enemy);
    fmt::print("{} was met in {:.0f} s\n", meeting.kind, Time().Now() - start);
    co_return true;
}

/// Whether this device's hot bar holds a bat.
bool CarriesBat() {
    const Inventory* bar = Inventory::instance();
    return bar && std::ranges::any_of(bar->itemSlots, [](const Ref<ItemSlot>& slot) {
               return slot && slot->itemInSlot && slot->itemInSlot->itemCode == kBaseballBatCode;
           });
}

/// Picks up the bat, and holds it in hand: the slot in hand may be another, since the bar was emptied.
Task<void> TakeBat(Ref<Bot> bot) {
    co_await bot->PickUpNearest(
        [](const ItemObject& item) { return item.itemDetails.itemCode == kBaseballBatCode; });
    constexpr std::array slotKeys{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    const Inventory& bar = *Inventory::instance();
    for (std::size_t index = 0; index < bar.itemSlots.size() && index < slotKeys.size(); ++index) {
        const ItemSlot* slot = bar.itemSlots[index].Get();
        if (slot && slot->itemInSlot && slot->itemInSlot->itemCode == kBaseballBatCode)
            co_await bot->Press(slotKeys[index]);
    }
}

/// Whoever carries the bat leaves it in the lab, beyond its floor, while they carry loot or sell.
Task<void> LeaveBat(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    if (!CarriesBat())
        co_return;
    board->batLeft.at(static_cast<std::size_t>(member)) = true;
    co_await LeaveLoot(bot, kBatSpot);
}

/// The bat again, if the member left it; one who died while it lay there takes it once they are back.
Task<void> TakeBackBat(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    if (!board->batLeft.at(static_cast<std::size_t>(member)))
        co_return;
    co_await TakeBat(bot);
    // Told at once, so that the bat is never heard of as neither carried nor left.
    board->armed.at(static_cast<std::size_t>(member)) = CarriesBat();
    board->batLeft.at(static_cast<std::size_t>(member)) = false;
}

/// Whether the crew gathers loot for the quota now running, and sells it on its last day: only the first.
bool SellsForThisQuota() {
    return RoundState().currentRun == 1;
}

/// Into the level and back for loot, a hot bar at a time, until what lies on the lab's floor holds this day's
/// share of what the quota still lacks, or the clock leaves no time; the bat waits in the lab meanwhile. The
/// share leaves each day time for meetings as well. False when the member died on the way.
Task<bool> GatherLoot(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    const int quota = RoundState().currentQuota;
    const int days = std::max(1, RoundState().daysToQuota.Get());
    const int goal = board->fetched + (std::max(0, quota - board->fetched) + days - 1) / days;
    if (board->fetched >= goal)
        co_return true;
    co_await LeaveBat(bot, member, board);
    while (board->fetched < goal && RunClockLeft() > kTripReserve) {
        const auto value = std::make_shared<int>(0);
        const auto trip = [](Ref<Bot> bot, int member, std::shared_ptr<int> value) -> Task<void> {
            *value = co_await FetchLoot(bot);
            co_await LeaveLoot(bot, kLeaveSpots.at(static_cast<std::size_t>(member)));
        };
        if (!co_await UnlessFallen(bot, trip(bot, member, value)))
            co_return false;
        board->fetched += *value;
        fmt::print(
            "{} brought back loot worth {}, {} of the quota's {}, {:.0f} s before the clock runs out\n",
            bot->Name(), *value, board->fetched, RoundState().currentQuota.Get(), RunClockLeft());
        if (*value == 0)
            break;
    }
    co_await TakeBackBat(bot, member, board);
    co_return true;
}

/// On the quota's last day, before its portal opens, everyone sells in turn what lies on the lab's floor,
/// and the sale's end at the sales computer resolves the quota. False, with a fault, when the level did not
/// yield enough and the game is over.
Task<bool> SellForQuota(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    // A round that a death ended leaves the portal shutting for a while after the reset.
    co_await AwaitThat(bot, [] { return PortalStill(false); }, "the portal to stand shut");
    const int quota = RoundState().currentQuota;
    const int sale = board->sales + 1;
    co_await LeaveBat(bot, member, board);
    co_await SellTogether(bot, member, sale, board->crew);
    co_await AwaitThat(
        bot, [] { return RoundState().daysToQuota > 0 || RoundState().IsGameOver(); },
        "the quota to be resolved");
    if (RoundState().IsGameOver()) {
        if (!board->over)
            board->faults.push_back(fmt::format(
                "The level yielded {} toward the quota of {}, and the sale made {}: the game is over "
                "with {} of {} met.",
                board->fetched, quota, board->crew->delivered, board->row, Meetings().size()));
        board->over = true;
        co_return false;
    }
    board->sales = std::max(board->sales, sale);
    board->fetched = 0;
    co_await TakeBackBat(bot, member, board);
    co_return true;
}

/// One round for a member: into the level once the first member has opened the portal, and then the
/// meetings, a victim at a time, until this member dies, the table is done or the clock sends everyone
/// back. Those who come back wait for each other, and the first of them shuts the portal.
Task<void> Round(Ref<Bot> bot, int member, int round, std::shared_ptr<Board> board) {
    const auto index = static_cast<std::size_t>(member);
    board->back[index] = false;
    co_await TakeBackBat(bot, member, board);
    // The scenario's meetings outlast a quota's days: the crew sells for the first on its last day, as a crew
    // would, so that the next quota's days begin. Those eight days are time enough for every meeting, and
    // the quotas after the first rise faster than trips between meetings could keep up with.
    if (SellsForThisQuota() && RoundState().daysToQuota == 0 && !co_await SellForQuota(bot, member, board))
        co_return;
    if (member == 0) {
        // A round that a death ended leaves the portal shutting for a while after the reset.
        co_await AwaitThat(bot, [] { return PortalStill(false); }, "the portal to stand shut");
        board->homeward = false;
        co_await PullLever(bot);
        board->opened = round;
    } else {
        // The others may still be on their way to it from the last round, or from the bat.
        co_await AwaitThat(
            bot, [&] { return board->opened >= round && PortalStill(true); }, "the portal to open");
    }
    // What the last day's sale sells comes from the levels of the days before, from the first on, until
    // the lab's floor holds the quota: a level alone may not yield it, nor a round hold enough trips.
    if (SellsForThisQuota() && RoundState().daysToQuota > 0 && !co_await GatherLoot(bot, member, board))
        co_return;
    co_await EnterLevel(bot);
    // The level's own enemies would come between a kind and its meeting.
    SpawnManager::instance()->StopSpawning();
    co_await ClearMines(bot);
    board->inLevel[index] = true;
    while (!board->over && !board->homeward && Alive(bot->Character())) {
        if (board->victim < 0 && board->stager < 0 && board->NextVictim() == member) {
            // Farther from a door back, a meeting needs more of the clock.
            if (!WayBack(*bot).LeavesMeeting()) {
                board->homeward = true;
                break;
            }
            board->victim = member;
            const bool met = co_await Meet(bot, member, board);
            board->victim = -1;
            if (met)
                board->over = ++board->row >= Meetings().size();
            else
                board->homeward = true;
        } else if (board->stager == member) {
            // Another's kind chose this member.
            bot->Character().statusManager->FullRestore();
            const RoutineHandle staging =
                bot->StartRoutine(Stage(bot, &Meetings()[board->row], Local(board->staged)));
            co_await Until([&] { return board->stager != member; });
            staging.Stop();
            bot->LetGo();
        } else {
            // Whoever was hurt on the way, or by another's kind, is made whole for the next meeting, and so
            // is whoever the next victim waits for before it spawns its kind. While a kind is out, whoever it
            // hurts of the others stays hurt, as a player would.
            if ((board->victim < 0 || board->waitingForAll) && Hurt(bot->Character()))
                bot->Character().statusManager->FullRestore();
            // A statue that any of the others faces stands still, and never reaches its victim.
            if (const std::vector<SCPAI*> statues = World().FindAll<SCPAI>(); !statues.empty())
                co_await bot->LookAt(bot->Feet() * 2.0f - statues.front()->Object().Position() + kUp);
            else
                co_await NextFrame();
        }
    }
    board->inLevel[index] = false;
    if (board->over || !Alive(bot->Character()))
        co_return;
    // The clock may run out on the way, or a kind catch up: whoever dies on it is back in the lab with the
    // round's reset, and walks no further.
    if (!co_await UnlessFallen(bot, ReturnToLab(bot)))
        co_return;
    board->back[index] = true;
    co_await AwaitThat(
        bot, [&] { return board->AllBack() || !PortalStill(true); }, "the others to come back",
        kRoundSeconds);
    if (board->Leads(member) && PortalStill(true))
        co_await PullLever(bot);
}

/// The level's own enemies would come between a kind and its meeting, and loot is fetched from the level
/// before the meetings: they are kept from spawning for the whole of each round.
Routine KeepLevelEmpty() {
    while (true) {
        if (SpawnManager* spawner = SpawnManager::instance())
            spawner->StopSpawning();
        co_await NextFrame();
    }
}

/// Nobody carries the bat, nor left it in the lab, and a kind that dies to it is still to be met.
bool BatLost(const Board& board) {
    const auto ahead = Meetings().subspan(board.row);
    return std::ranges::none_of(board.armed, std::identity{}) &&
           std::ranges::none_of(board.batLeft, std::identity{}) &&
           std::ranges::any_of(ahead, &Meeting::damageable);
}

/// The member's player, as the other members hear of it.
Routine Report(int member, std::shared_ptr<Board> board) {
    const auto index = static_cast<std::size_t>(member);
    while (true) {
        if (const FirstPersonController* character = LocalCharacter()) {
            board->alive[index] = Alive(*character);
            board->hurt[index] = Hurt(*character);
            board->feet[index] = character->Object().Position();
        }
        board->armed[index] = CarriesBat();
        co_await NextFrame();
    }
}

/// Each member plays rounds until every kind has been met. A round ends once everyone in it has been
/// killed, or when they come back to shut the portal before the clock runs out.
Routine Play(Ref<Bot> bot, int member, std::shared_ptr<Board> board) {
    const auto index = static_cast<std::size_t>(member);
    board->playerIds[index] = NetworkRunner::instance()->LocalPlayer();
    bot->StartRoutine(Report(member, board));
    bot->StartRoutine(KeepLevelEmpty());
    Service<RoundEvents>().roundReset.Connect(bot.Get(), [board, index] { ++board->resets[index]; });
    // There is one bat in the lab: whoever takes it meets the kinds that it kills.
    co_await TakeBat(bot);
    bot->wary = false;
    for (int round = 1; !board->over; ++round) {
        const int resets = board->resets[index];
        co_await Round(bot, member, round, board);
        if (board->over)
            break;
        // The dead wait out the clock, and the closing after it.
        co_await AwaitThat(
            bot, [&] { return board->resets[index] > resets; }, "the round to end", kRoundSeconds + 60);
        co_await Seconds(1);
        // Past the first quota nothing is sold, so its last day ends the game, and no portal opens again.
        if (RoundState().IsGameOver()) {
            if (!board->over)
                board->faults.push_back(
                    fmt::format("The quota's days ran out after {} rounds, with {} of {} met.", round,
                                board->row, Meetings().size()));
            board->over = true;
            break;
        }
        // Whoever dies drops what they carry where they fall, and a level's clearing takes what lies in it.
        if (BatLost(*board)) {
            if (!board->over)
                board->faults.push_back(fmt::format(
                    "The bat was lost with whoever carried it after {} rounds, with {} of {} met.", round,
                    board->row, Meetings().size()));
            board->over = true;
            break;
        }
        // Back on the lab's floor.
        bot->Survey();
    }
}

Verdict PlayAll(Crew& crew) {
    Verdict verdict;
    const auto board = std::make_shared<Board>(static_cast<int>(crew.members.size()));
    for (int member = 0; member < board->Members(); ++member) {
        const Member& player = crew.members[static_cast<std::size_t>(member)];
        player.device->Do([&] { player.bot->StartRoutine(Play(player.bot, member, board)); });
    }
    if (!crew.RunUntil([&] { return board->over; }, kTimeout))
        verdict.faults.emplace_back(
            fmt::format("The meetings were not over in time: {} of {} met.", board->row, Meetings().size()));
    verdict.rounds = *std::ranges::max_element(board->resets) + 1;
    verdict.quotasMet = board->sales;
    std::ranges::move(board->faults, std::back_inserter(verdict.faults));
    verdict.kinds = board->kinds;
    return verdict;
}

} // namespace

Scenario EnemiesScenario() {
    return {
        "enemies",
        "Each kind in turn meets a bot in the level and does what it is known for, up to hurting it; those "
        "that can be killed die to the bat",
        PlayAll, [](int) { Prefs().SetInt(kTutorialPrefKey, 1); }};
}

} // namespace drennholt
