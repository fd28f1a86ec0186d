/*
 * Brings a bot from the main menu into a room and on to the lab through taps, typed text and
 * waits. Gather chains the steps and writes the current one to the crew's board, so a member that
 * gets stuck can be named with what it was doing. The first member creates the room and the others
 * join it, and whoever is master client then presses the start. The helpers above the steps look
 * up panels, rows and the runner anew at each check, as these come and go with screens and scenes.
 */
#include "playtest/Gathering.h"

#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/lobby/RoomCreator.h"
#include "game/lobby/RoomManager.h"
#include "game/lobby/RoomManagerPlayer.h"
#include "game/lobby/RoomObjectInfo.h"
#include "game/menu/MenuController.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "net/session/NetworkRunner.h"
#include "platform/localisation/Localisation.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

/// The menu's panels move in about this long.
constexpr double kTransitionSeconds = 2;
/// For a room to answer, on the worst of lines.
constexpr double kRoomSeconds = 60;

// A reference that is not set counts as hidden, so the checks built on this need no null test of
// their own.
bool Shows(const Ref<SceneObject>& object) {
    return object && object->IsActive();
}

// The panel alone is not enough: while the connecting panel covers it there is no list to use yet.
bool InLobby() {
    const MenuController* menu = MenuController::instance();
    const RoomManager* lobby = World().Find<RoomManager>();
    return menu && Shows(menu->panelLobby) && lobby && !Shows(lobby->connectingPanel);
}

/// Down and up at the middle of the object, as a finger would.
Task<void> TapOn(Ref<Bot> bot, Ref<SceneObject> object) {
    // Measured once, so that the finger lifts where it went down even if the object moves in
    // between. A missing object and one without bounds end in the same error.
    const std::optional<Rect> bounds = object ? ScreenBounds(*object) : std::nullopt;
    if (!bounds)
        throw std::runtime_error(
            fmt::format("{} cannot see where {} is", bot->Name(), object ? object->name : "it"));
    for (const PointerPhase phase : {PointerPhase::Down, PointerPhase::Up}) {
        Controls().Feed(PointerEvent{0, phase, bounds->Center()});
        // Down and Up go into separate frames, so that the interface sees a press and then a
        // release.
        co_await NextFrame();
    }
}

// Finds the row by the text it shows, the way a player would, and gives null while the list lacks
// it.
const RoomObjectInfo* RoomRow() {
    for (const RoomObjectInfo* row : World().FindAll<RoomObjectInfo>())
        if (row->roomName && row->roomName->Text() == kRoomName)
            return row;
    return nullptr;
}

const RoomManagerPlayer* RoomPanel() {
    return World().Find<RoomManagerPlayer>();
}

bool InGameplay() {
    return Scenes().ActiveIndex() == kGameplaySceneIndex;
}

} // namespace

std::string RoomRowStatus() {
    const RoomObjectInfo* row = RoomRow();
    return row && row->roomStatus ? row->roomStatus->Text() : std::string();
}

bool InRoom() {
    const RoomManagerPlayer* room = RoomPanel();
    return room && Shows(room->roomPanel);
}

std::string MenuToast() {
    const MenuNotificationSystem* toast = MenuNotificationSystem::Instance();
    return toast && Shows(toast->notificationPanel) ? toast->notificationText->Text() : std::string();
}

Task<void> OpenLobby(Ref<Bot> bot) {
    co_await AwaitThat(
        bot, [] { return Scenes().ActiveName() == "Menu" && MenuController::instance(); }, "the menu");
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap("Multiplayer");
    co_await AwaitThat(bot, InLobby, "the lobby's list", kRoomSeconds);
}

/// Types the room's name into `field` and presses `button`, as a player names the room to make or to join.
Task<void> TypeRoomNameAndPress(Ref<Bot> bot, Ref<InputField> field, std::string button) {
    // Callers pass an empty Ref when the panel that holds the field is missing, and this turns it
    // into an error that names the bot.
    if (!field)
        throw std::runtime_error(fmt::format("{} sees no field for the room's name", bot->Name()));
    // The tap comes before the typing, since the text event does not say which field it is for.
    co_await TapOn(bot, field->Object());
    Controls().Feed(TextEvent{std::string(kRoomName)});
    co_await RealSeconds(0.5);
    co_await bot->Tap(button);
}

Task<void> CreateRoom(Ref<Bot> bot) {
    co_await bot->Tap("CreateRoom");
    co_await RealSeconds(kTransitionSeconds / 2);
    // Looked up after the pause, once the create panel has had time to open.
    const RoomCreator* creator = World().Find<RoomCreator>();
    co_await TypeRoomNameAndPress(bot, creator ? creator->roomNameInputField : Ref<InputField>(), "Create");
    co_await AwaitThat(bot, InRoom, "the room it created", kRoomSeconds);
}

Task<void> TapRoomRow(Ref<Bot> bot) {
    const RoomObjectInfo* row = RoomRow();
    if (!row)
        throw std::runtime_error(fmt::format("{} sees no row for \"{}\"", bot->Name(), kRoomName));
    co_await TapOn(bot, row->Object());
}

/// Whether the row shows in the list's window, rather than scrolled out of it.
bool IsInView(const RoomObjectInfo& row) {
    const RoomManager* lobby = World().Find<RoomManager>();
    // The list's parent is the window it scrolls in. If the lobby, the window or either set of
    // bounds is missing, the row counts as out of view.
    const SceneObject* window = lobby && lobby->roomListParent ? lobby->roomListParent->Parent() : nullptr;
    const std::optional<Rect> rowBounds = ScreenBounds(row.Object());
    const std::optional<Rect> windowBounds = window ? ScreenBounds(*window) : std::nullopt;
    // The centre decides, because that is where TapOn presses: a row cut off at the edge passes as
    // long as its middle is inside.
    return rowBounds && windowBounds && windowBounds->Contains(rowBounds->Center());
}

Task<void> JoinFromList(Ref<Bot> bot) {
    co_await AwaitThat(bot, [] { return RoomRow() != nullptr; }, "the room in the list", kRoomSeconds);
    if (IsInView(*RoomRow())) {
        co_await TapRoomRow(bot);
    } else {
        // Far down a long list, a player types the name instead.
        const RoomManager* lobby = World().Find<RoomManager>();
        co_await TypeRoomNameAndPress(bot, lobby ? lobby->roomNameInputField : Ref<InputField>(), "Join");
    }
    // The game can start before this wait looks again, and the room's panel is gone by then, so
    // the gameplay scene counts as having joined.
    co_await AwaitThat(bot, [] { return InRoom() || InGameplay(); }, "the room it joined", kRoomSeconds);
}

Task<void> StartWhenAllThere(Ref<Bot> bot, std::function<bool()> leads, std::function<int()> players) {
    // `leads` and `players` are asked anew at each check, because both answers change when
    // somebody leaves: with four present the start waits for four in the room, and after one has
    // left for three.
    const auto mayStart = [&] {
        const RoomManagerPlayer* room = RoomPanel();
        const NetworkRunner* runner = NetworkRunner::instance();
        return leads() && room && room->startGameButton && room->startGameButton->IsInteractable() &&
               runner && static_cast<int>(runner->Players().size()) == players();
    };
    // Goes round again when a start did not lead to the gameplay scene, so a member who becomes
    // master client meanwhile can press it in its turn.
    while (!InGameplay()) {
        co_await AwaitThat(bot, [&] { return InGameplay() || mayStart(); }, "the start", kRoomSeconds * 2);
        // The wait also ends when somebody else's start has brought the scene, and then there is
        // no button left to tap.
        if (!InGameplay())
            co_await bot->Tap("Start");
        // The start shows the loading overlay at once; the scene follows when everyone has it.
        co_await AwaitThat(
            bot,
            [&] {
                // A room panel that is gone means the start is under way, just like a button that
                // no longer takes a press.
                const RoomManagerPlayer* room = RoomPanel();
                return InGameplay() || !room || !room->startGameButton->IsInteractable();
            },
            "the start to begin", kRoomSeconds);
    }
}

Task<void> ArriveInLab(Ref<Bot> bot) {
    co_await AwaitThat(
        bot,
        [] {
            const FirstPersonController* character = LocalCharacter();
            const NetworkRunner* runner = NetworkRunner::instance();
            // Comparing the characters with the room's players holds the bot back until the
            // others' characters are in its own world as well, not just its own.
            return InGameplay() && character && character->networkedIsGrounded && runner &&
                   World().FindAll<FirstPersonController>().size() == runner->Players().size();
        },
        "the lab", kRoomSeconds);
    co_await Seconds(1);
    bot->Survey();
}

Task<void> Gather(Ref<Bot> bot, int member, std::shared_ptr<Crewboard> board) {
    // Refers into the board, which the shared pointer in this coroutine's frame keeps alive. at()
    // throws for a member the board has no place for.
    std::string& doing = board->doing.at(static_cast<std::size_t>(member));
    doing = "opening the lobby";
    co_await OpenLobby(bot);
    doing = member == 0 ? "creating the room" : "joining the room";
    if (member == 0)
        co_await CreateRoom(bot);
    else
        co_await JoinFromList(bot);
    doing = "waiting for the start";
    // Only the master client sees the start: the player longest in the room, as the room counts, which on a
    // slow line need not be who tapped the list first.
    const auto isMaster = [] {
        const NetworkRunner* runner = NetworkRunner::instance();
        return runner && runner->IsMasterClient();
    };
    // Counts those still present and not the crew's original size; otherwise the start would wait
    // for a player who has left.
    co_await StartWhenAllThere(bot, isMaster, [board] { return board->Present(); });
    doing = "arriving in the lab";
    co_await ArriveInLab(bot);
}

} // namespace drennholt
