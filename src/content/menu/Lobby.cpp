/*
 * Builds the menu's lobby and ties its widgets to three components on the lobby's backdrop:
 * RoomManager, RoomCreator and RoomManagerPlayer. WireLobby fills the body with the region row,
 * the room list and the join row, then hangs the create-room and room dialogs on the same
 * backdrop. The components reach their texts, fields and panels through references assigned here,
 * and button clicks call back into them. The list rows, the voice object and the networked
 * identity are handed over as template addresses, so those templates have to outlive the
 * components.
 */
#include "content/menu/Lobby.h"

#include "content/ui/Controls.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Stack.h"
#include "game/lobby/GameSessionWatch.h"
#include "game/lobby/PlayerObjectInfo.h"
#include "game/lobby/RegionChoose.h"
#include "game/lobby/RoomCreator.h"
#include "game/lobby/RoomManager.h"
#include "game/lobby/RoomManagerPlayer.h"
#include "game/lobby/RoomObjectInfo.h"
#include "game/player/PlayerData.h"
#include "net/session/NetworkTemplates.h"
#include "net/voice/VoiceChat.h"

namespace drennholt {

namespace {

using namespace theme;

/// A list row's own rectangle, as tall as its card: without one the list gives the row no height, and the
/// rows pile up over each other.
void AddRowRect(SceneObject& row) {
    row.Add<AnchoredRect>(Placement{});
    row.Add<Column>();
}

/// The rows and the voice are made as the lobby needs them, so their recipes last as long as the device.
struct LobbyTemplates {
    // The recipe leaves its texts empty and stores them in RoomObjectInfo, so code that fills a
    // row goes through those fields and need not search the children. The button sits on the row
    // rather than on the card, and no click handler is connected here.
    Template roomRow{"RoomRow", [](SceneObject& row) {
                         AddRowRect(row);
                         auto& info = row.Add<RoomObjectInfo>();
                         SceneObject& card = AddCard(row, "Card", Placement::Growing());
                         row.Add<Button>();
                         // The names take the width that is left, while region, players and status
                         // keep 220, 60 and 90. A long room name therefore eats into its own
                         // column and the other three stay lined up from row to row.
                         SceneObject& names = AddColumn(card, "Names", Placement::Growing(), 0);
                         info.roomName = AddText(names, "RoomName", "", kHeading);
                         info.creatorName = AddText(names, "Creator", "", kCaption);
                         info.roomCountry = AddText(card, "Region", "", kCaption, Placement::Sized(220, 0));
                         info.playersInRoom = AddText(card, "Players", "", kFigure, Placement::Sized(60, 0));
                         info.roomStatus = AddText(card, "Status", "", kBody, Placement::Sized(90, 0));
                     }};
    Template playerRow{"PlayerRow", [](SceneObject& row) {
                           AddRowRect(row);
                           auto& info = row.Add<PlayerObjectInfo>();
                           SceneObject& card = AddCard(row, "Card", Placement::Growing());
                           info.playerNameText = AddText(card, "Name", "", kHeading, Placement::Growing());
                           info.playerRankText =
                               AddText(card, "Rank", "", kCaption, Placement::Sized(240, 0));
                           info.playerLevelText =
                               AddText(card, "Level", "", kFigure, Placement::Sized(120, 0));
                       }};
    Template voiceChat{"VoiceChat", [](SceneObject& object) { object.Add<VoiceChat>(); }};
};

// The overlay comes back hidden with its text already set, so a caller has only to keep the
// reference and switch it on.
SceneObject& AddOverlay(SceneObject& parent, std::string name, std::string term) {
    SceneObject& overlay = AddBackdrop(parent, std::move(name));
    AddText(overlay, "Text", std::move(term), kHeading.Aligned(anchor::kCenter), Placement::Inset(0));
    overlay.SetActive(false);
    return overlay;
}

// The dialog is a child of the lobby's backdrop, so it can't be seen once that is hidden.
// RoomCreator itself sits on the backdrop and not on this dialog, which is inactive until the
// creator opens it.
void WireCreatePanel(SceneObject& backdrop, RoomManager& lobby, RoomCreator& creator) {
    SceneObject& dialog = AddBackdrop(backdrop, "CreateRoom");
    const Panel panel = AddPanel(dialog, "Box", "Lobby/CreateTitle", {520, 0});
    // Two different objects: the panel is the dialog's whole backdrop, the screen is the box
    // inside it.
    creator.createRoomPanel = dialog;
    creator.createRoomScreen = panel.root;
    creator.lobbyRoomManager = lobby;
    Button& close = AddCloseButton(panel);
    // The handler holds the creator by reference. That holds up because the button is a descendant
    // of the backdrop that carries the creator.
    close.clicked.Connect(&creator, [&creator] { creator.CloseCreateRoom(); });
    close.Object().Add<KeyShortcut>(Key::Escape);
    creator.roomNameInputField = AddInputField(panel.body, "RoomName", "Lobby/RoomNamePlaceholder");
    // The join field in WireLobby has the same limit, so any name that fits here can also be typed
    // there. Change both together.
    creator.roomNameInputField->characterLimit = RoomCreator::kMaxRoomNameLength;
    creator.creatorNameText =
        AddText(AddSetting(panel.body, "Creator", "Lobby/Creator"), "Value", "", kFigure);
    creator.regionText = AddText(AddSetting(panel.body, "Region", "Lobby/Region"), "Value", "", kFigure);
    creator.togglePrivateRoom = AddToggle(panel.body, "Private", "Lobby/Private");
    Button& create = AddButton(panel.body, "Create", "Lobby/Create", ButtonKind::Primary);
    create.clicked.Connect(&creator, [&creator] { creator.CreateRoom(); });
    create.Object().Add<KeyShortcut>(Key::Enter);
    dialog.SetActive(false);
}

void WireRoomPanel(SceneObject& backdrop, RoomManagerPlayer& room, const LobbyTemplates& templates) {
    SceneObject& dialog = AddBackdrop(backdrop, "Room");
    // This size has to equal the one WireSeams gives the lobby's dialog, {760, 480}. If one grows
    // alone, the edges of the lobby's box show around the room.
    const Panel panel = AddPanel(dialog, "Box", "Lobby/RoomTitle", {760, 480});
    // It lies exactly over the lobby's box, whose rows would show through a panel's usual glaze.
    panel.root.Get<Image>()->color.a = 1;
    room.roomPanel = dialog;
    room.roomNameText = AddText(panel.header, "RoomName", "", kFigure);
    SceneObject& info = AddRow(panel.body, "Info");
    AddText(info, "RegionCaption", "Lobby/Region", kCaption);
    room.regionText = AddText(info, "Region", "", kBody, Placement::Growing());
    room.playerInfoHolder = AddList(panel.body, "Players");
    // These are addresses, not copies: `templates` must be the long-lived service instance and
    // never a local.
    room.playerInfoPrefab = &templates.playerRow;
    room.voiceChatPrefab = &templates.voiceChat;
    SceneObject& bottom = AddRow(panel.body, "Bottom");
    Button& leave = AddButton(bottom, "Leave", "Lobby/Leave", ButtonKind::Danger);
    leave.clicked.Connect(&room, [&room] { room.LeaveRoom(); });
    // The field takes the text's object, not the text component, since the wording is fixed here.
    // Its growing width pushes the start button to the far end of the row.
    room.textFeedback =
        AddText(bottom, "Waiting", "Lobby/WaitingForHost", kCaption, Placement::Growing()).Object();
    room.startGameButton = AddButton(bottom, "Start", "Lobby/Start", ButtonKind::Primary);
    room.loadingPanel = AddOverlay(dialog, "Loading", "Lobby/Loading");
    dialog.SetActive(false);
}

} // namespace

const Template& AddLobbyIdentity() {
    return Service<NetworkTemplates>().Add({"LobbyIdentity", [](SceneObject& object) {
                                                object.Add<NetworkObject>(Ownership::Personal);
                                                object.Add<PlayerData>();
                                            }});
}

// The order follows the references: the create panel needs both the lobby and the creator, and the
// creator gets its link to the room component once that exists. The returned manager lets the
// caller leave the lobby when its dialog closes.
RoomManager& WireLobby(SceneObject& backdrop, SceneObject& body, SceneObject& screen) {
    const LobbyTemplates& templates = Service<LobbyTemplates>();
    const Template& identity = AddLobbyIdentity();
    auto& lobby = backdrop.Add<RoomManager>();
    lobby.lobbyPanel = backdrop;
    lobby.lobbyObject = body;
    lobby.roomPrefab = &templates.roomRow;
    // This is the networked identity, not a list row. The rows of the room's player list come from
    // `playerInfoPrefab`, set in WireRoomPanel.
    lobby.playerPrefab = &identity;

    SceneObject& top = AddRow(body, "Top");
    Dropdown& regions = AddDropdown(top, "Region", Placement::Sized(320, 0));
    auto& choose = regions.Object().Add<RegionChoose>();
    choose.dropdown = regions;
    choose.roomManager = lobby;
    AddSpacer(top);
    lobby.pingText = AddText(top, "Ping", "", kFigure);
    AddButton(top, "Refresh", "Lobby/Refresh").clicked.Connect(&lobby, [&lobby] {
        lobby.ForceRefreshRooms();
    });

    lobby.roomListParent = AddList(body, "Rooms");

    SceneObject& bottom = AddRow(body, "Bottom");
    lobby.roomNameInputField =
        AddInputField(bottom, "JoinName", "Lobby/JoinPlaceholder", Placement::Growing());
    lobby.roomNameInputField->characterLimit = RoomCreator::kMaxRoomNameLength;
    AddButton(bottom, "Join", "Lobby/Join").clicked.Connect(&lobby, [&lobby] { lobby.JoinGameInputField(); });
    auto& creator = backdrop.Add<RoomCreator>();
    AddButton(bottom, "CreateRoom", "Lobby/CreateRoom", ButtonKind::Primary)
        .clicked.Connect(&creator, [&creator] { creator.OpenCreateRoom(); });

    WireCreatePanel(backdrop, lobby, creator);
    auto& room = backdrop.Add<RoomManagerPlayer>();
    room.roomManager = lobby;
    WireRoomPanel(backdrop, room, templates);
    // The two `roomManager` fields differ in type: the creator's refers to the RoomManagerPlayer,
    // the room's to the RoomManager.
    creator.roomManager = room;
    lobby.connectingPanel = AddOverlay(backdrop, "Connecting", "Lobby/Connecting");
    // Both components share one overlay, so when either hides it, it is gone for the other as
    // well.
    room.connectingPanel = lobby.connectingPanel;

    // On the menu's screen and not on the backdrop, because AddDialog hands the backdrop over
    // inactive and it stays so until the lobby is opened.
    screen.Add<LostGameToast>();
    return lobby;
}

} // namespace drennholt
