/*
 * Lays out the player's HUD and leaves most of its moving parts to be found by tag. WirePlayerHud
 * makes one screen with three separate branches: the main panel, the spectator's panel and the
 * voice buttons, so that one can be hidden without the others. The main branch comes back as a
 * PlayerHud for more to be added. Dances and voice are wired to their managers directly, through
 * the buttons' clicks.
 */
#include "content/player/PlayerHud.h"

#include "content/player/DancePanel.h"
#include "content/ui/Hud.h"
#include "engine/audio/Mixer.h"
#include "engine/input/PointerCapture.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Stack.h"
#include "engine/ui/WidgetProperties.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/player/Tags.h"
#include "game/player/voice/MultiplayerAudioController.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr float kFadeInSeconds = 0.6f;
constexpr float kLevelEcho = 0.6f;
constexpr Color kFaintPaper = kPaper.WithAlpha(0.6f);

constexpr float kCornerButtonSize = 60;
/// From the top right corner, counting leftwards from 0.
constexpr Vec2 CornerPlace(int index) {
    // The centre of the button, half its size in from the margin. Index 2 lies two steps of 60
    // plus kGap further left, at the same height.
    return Vec2(-kMargin - kCornerButtonSize / 2) -
           Vec2(static_cast<float>(index) * (kCornerButtonSize + kGap), 0);
}

/// A round button that both schemes see, with its key under it for the keyboard.
Button& AddKeyedButton(SceneObject& parent, std::string name, Key key, Sprite icon, Vec2 corner, Vec2 offset,
                       float size) {
    // The touch button gets no key of its own, and the KeyShortcut carries it instead. Tap and key
    // then go through the same button, so one click handler serves both.
    Button& button =
        AddTouchButton(parent, std::move(name), Key::None, std::move(icon), corner, offset, size);
    button.Object().Add<KeyShortcut>(key);
    AddKeyCap(button.Object(), key, {anchor::kBottom, anchor::kBottom, anchor::kTop, {0, -kSmallGap / 2}});
    return button;
}

// The tag doubles as the object's name, and is how the veil is found later.
void AddVeil(SceneObject& screen, const char* tag, Sprite sprite) {
    SceneObject& veil = AddImage(screen, tag, Color::Hex(0xb00c08), std::move(sprite)).Object();
    veil.SetTag(tag);
    // Invisible until its alpha is raised.
    veil.Add<CanvasGroup>().alpha = 0;
}

void AddCondition(SceneObject& main) {
    SceneObject& row =
        AddRow(main, "Condition", Placement::At(anchor::kTopLeft, {kMargin - kSmallGap, -kMargin}), 0);
    row.Get<Row>()->stretches = false;
    SceneObject& figure = AddImage(row, "Health", kSmoke, Icon("body"), Placement::Sized(64, 96)).Object();
    // The same figure laid over the dark one. It starts clear, so an unhurt player shows no
    // wounds.
    AddImage(figure, "Wounds", kClear, Icon("body")).Object().SetTag(kHealthBodyTag);
    AddImage(figure, "Outline", kPaper, Icon("body_outline"));

    SceneObject& column = AddColumn(row, "Stamina", Placement::Sized(190, 0), kSmallGap / 2);
    AddText(column, "Caption", "Player/Stamina", kCaption.Colored(kPaper).Shadowed());
    SceneObject& track = AddImage(column, "Track", kSmoke, {}, Placement::Sized(0, 14)).Object();
    track.Add<Outline>(kFaintPaper);
    // Three units in on each side leave a bar 8 high in the track of 14.
    AddImage(track, "Fill", kAmber, {}, Placement::Inset(3)).Object().SetTag(kStaminaBarTag);
}

// One table makes both the touch button and the key hint, so the two cannot name different keys
// for a move.
void AddMovementControls(const PlayerHud& hud) {
    struct Move {
        const char* name;
        Key key;
        const char* icon;
        Vec2 offset;
    };
    // Offsets are from the bottom right corner. The furthest are 205 out, which leaves 45 for the
    // rest of the button within the 250 units that PlayerHud promises. Keep to that when moving
    // one.
    for (const Move& move : {Move{"Sprint", FirstPersonController::kSprintKey, "sprint", {-80, 205}},
                             Move{"Jump", FirstPersonController::kJumpKey, "jump", {-95, 95}},
                             Move{"Crouch", FirstPersonController::kCrouchKey, "crouch", {-205, 75}}}) {
        AddTouchButton(hud.touchControls, move.name, move.key, Icon(move.icon), anchor::kBottomRight,
                       move.offset);
        // The name also picks the text: "Jump" is shown as "Player/Jump".
        AddKeyHint(hud.keyHints, move.key, std::string("Player/") + move.name);
    }
}

void AddDances(SceneObject& main) {
    // Made before the button, whose handler needs the manager to tell whether to open or close.
    DanceManager& dances = WireDancePanel(main);
    AddKeyedButton(main, "Dance", kDanceKey, Icon("dance"), anchor::kTopRight, CornerPlace(0),
                   kCornerButtonSize)
        .clicked.Connect(&dances,
                         [&dances] { dances.IsOpen() ? dances.CloseDancePanel() : dances.OpenDancePanel(); });
}

void AddSpectatorPanel(SceneObject& screen) {
    SceneObject& panel = AddRect(screen, kSpectatorPanelTag);
    panel.SetTag(kSpectatorPanelTag);
    AddRect(panel, "LookArea").Add<LookArea>();
    AddImage(panel, "Viewfinder", kFaintPaper, Corners(), Placement::Inset(kSmallGap));

    // As tall as its words, from the bottom up, since a longer language wraps the title onto a second line.
    SceneObject& banner = AddImage(panel, "Banner", kPanel.WithAlpha(0.8f), Plate(),
                                   Placement::At(anchor::kBottom, {0, 4}, {380, 0}))
                              .Object();
    // The banner has no height of its own, so with its pivot at the bottom it grows upwards and
    // its lower edge stays put.
    banner.Get<AnchoredRect>()->pivot = anchor::kBottom;
    banner.Add<Column>(kSmallGap / 2, Vec2(kGap, kSmallGap + 4), anchor::kCenter);
    AddText(banner, "Title", "Player/Spectating", kHeading.Colored(kAmber).Aligned(anchor::kCenter));
    AddText(banner, "Note", "Player/SpectatingNote", kCaption.Aligned(anchor::kCenter));

    // The tag is both name and tag, and no click is connected, so the code that switches players
    // has to find the arrows by it. A side of -1 puts the arrow 250 left of the middle.
    const auto addArrow = [&](const char* tag, Key key, const char* icon, float side) {
        AddKeyedButton(panel, tag, key, Icon(icon), anchor::kBottom, {side * 250, 88}, kTouchButtonSize)
            .Object()
            .SetTag(tag);
    };
    addArrow(kPrevSpectatorTag, Key::A, "chevron_left", -1);
    addArrow(kNextSpectatorTag, Key::D, "chevron_right", 1);
}

void AddVoiceControls(SceneObject& screen) {
    auto& audio = screen.Add<MultiplayerAudioController>();
    Mixer& mixer = Service<Mixer>();
    // Sets the echo on both groups used inside a level and leaves the plain ones alone. The
    // controller is given each pair, so it can move voices and footsteps from one to the other.
    mixer.Group("EchoVoice").echo = mixer.Group("EchoFootstep").echo = kLevelEcho;
    audio.playerVoiceMixerGroup = &mixer.Group("EchoVoice");
    audio.normalPlayerVoiceMixerGroup = &mixer.Group("Voice");
    audio.echoFootstep = &mixer.Group("EchoFootstep");
    audio.normalFootstep = &mixer.Group("Footstep");

    audio.microphoneUnMute = Icon("microphone");
    audio.microphoneMute = Icon("microphone_off");
    audio.headSetUnMute = Icon("headset");
    audio.headsetMute = Icon("headset_off");
    audio.muteSound = screen.Add<AudioSource>(SoundSettings{.positional = false});
    audio.muteClip = AudioClip::Load("ui_click");

    // Outside the main panel: the dead talk too.
    audio.voiceControls = AddRect(screen, "Voice");
    // Returns the button's icon, which the controller keeps so that it can swap the picture when
    // the switch is toggled.
    const auto addSwitch = [&](const char* name, Key key, const Sprite& icon, int place,
                               void (MultiplayerAudioController::*toggle)()) {
        Button& button = AddKeyedButton(*audio.voiceControls, name, key, icon, anchor::kTopRight,
                                        CornerPlace(place), kCornerButtonSize);
        button.clicked.Connect(&audio, toggle);
        return button.Object().FindChild("Icon")->Get<Image>();
    };
    // Places 2 and 1, because the dance button already has place 0. Both switches start with the
    // unmuted picture.
    audio.microphoneImage =
        addSwitch("Mute", Key::M, audio.microphoneUnMute, 2, &MultiplayerAudioController::ToggleMute);
    audio.headsetImage =
        addSwitch("Deafen", Key::L, audio.headSetUnMute, 1, &MultiplayerAudioController::ToggleMuteOthers);
}

} // namespace

PlayerHud WirePlayerHud() {
    SceneObject& screen = AddScreen("Hud", kHudLayer);
    screen.Add<PointerCapture>();
    CanvasGroup& whole = screen.Add<CanvasGroup>();
    // Hides all branches at once, whatever their own alpha, until the spawn event below fades the
    // screen in.
    whole.alpha = 0;
    // The fade goes to 1 from wherever the alpha stands, so a later spawn with the HUD already
    // showing changes nothing.
    Service<PlayerEvents>().spawned.Connect(
        &whole, [&whole](FirstPersonController&) { TweenTo(AlphaOf(Ref(whole)), 1, kFadeInSeconds); });

    AddVeil(screen, kCriticalHealthTag, Icon("vignette"));
    AddVeil(screen, kScreenDamageCanvasTag, {});

    SceneObject& main = AddRect(screen, kMainUiPanelTag);
    main.SetTag(kMainUiPanelTag);
    // Its own group within the screen's, so the main panel can be faded without the spectator's
    // panel or the voice buttons.
    main.Add<CanvasGroup>();
    // Holds references into the scene and owns nothing, so it must not be used after the screen is
    // gone.
    const PlayerHud hud{main, AddTouchControls(main),
                        AddColumn(main, "KeyHints",
                                  Placement::At(anchor::kBottomLeft, Vec2(kMargin), {260, 0}),
                                  kSmallGap / 2)};
    AddIcon(main, "Crosshair", Icon("disc"), 5, kFaintPaper);
    AddCondition(main);
    AddMovementControls(hud);
    AddDances(main);

    // Added to the screen and not to main, since it takes over when main gives way.
    AddSpectatorPanel(screen);
    AddVoiceControls(screen);
    return hud;
}

} // namespace drennholt
