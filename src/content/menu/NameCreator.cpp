/*
 * Builds the screen on which the player reads a few cards and signs a name. Three cards come from
 * AddPage, while the name form is put together by hand because it needs an input field; each of
 * the four has its own CanvasGroup. A black cover goes on after them. The groups, buttons and
 * field are then handed to a CharacterCreationManager. Nothing here moves from one card to the
 * next, so a card left out of that hand-over would be unknown to the manager.
 */
#include "content/menu/FrontEnd.h"
#include "content/ui/Controls.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Device.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Stack.h"
#include "game/menu/CharacterCreationManager.h"
#include "game/profile/CharacterLimit.h"
#include "platform/system/OperatingSystem.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr Vec2 kPageSize{620, 0};

// Only references, so copying a Page copies no widgets, and it is of use only while the screen's
// objects live.
struct Page {
    CanvasGroup& group;
    SceneObject& body;
    Button& next;
};

/// A form in the middle of the screen, with its text and a button at the foot. `icon` may be empty.
Page AddPage(SceneObject& screen, std::string name, std::string_view icon, const std::string& terms,
             std::string buttonTerm, std::string_view text = "Text") {
    SceneObject& root = AddRect(screen, name);
    CanvasGroup& group = root.Add<CanvasGroup>();
    // Terms are made by joining: "NameCreator/Microphone" gives "NameCreator/MicrophoneTitle" here
    // and, with `text` as "TextUnasked", "NameCreator/MicrophoneTextUnasked" for the words below.
    const Panel panel = AddPanel(root, "Panel", terms + "Title", kPageSize);
    if (!icon.empty())
        AddIcon(panel.header, "Icon", Icon(icon), 28, kFaded);
    AddText(panel.body, "Text", terms + std::string(text), kBody.Colored(kFaded).Aligned(anchor::kTopLeft));
    Button& next = AddButton(panel.body, "Continue", std::move(buttonTerm), ButtonKind::Primary);
    next.Object().Add<KeyShortcut>(Key::Enter);
    return {group, panel.body, next};
}

} // namespace

void WireNameCreator(Scene& scene) {
    scene.Wire([&] {
        SceneObject& screen = AddScreen("NameCreator", kMenuLayer);
        AddBackdrop(screen, "Background").Get<Image>()->color = kSunken;

        auto& creation = scene.Create("CharacterCreationManager").Add<CharacterCreationManager>();
        const Page message = AddPage(screen, "Message", "", "NameCreator/Welcome", "NameCreator/Continue");
        // Where the system lets the game have the microphone without asking, as a desktop does, no question
        // comes after this card, so it says what happens instead.
        const bool systemAsks = !Service<OperatingSystem>().HasPermission(kMicrophonePermission);
        const Page microphone = AddPage(screen, "Microphone", "microphone", "NameCreator/Microphone",
                                        "NameCreator/Continue", systemAsks ? "Text" : "TextUnasked");
        const Page notification =
            AddPage(screen, "Notification", "warning", "NameCreator/Notification", "NameCreator/Continue");

        SceneObject& nameRoot = AddRect(screen, "Name");
        CanvasGroup& nameGroup = nameRoot.Add<CanvasGroup>();
        const Panel name = AddPanel(nameRoot, "Panel", "NameCreator/NameTitle", kPageSize);
        AddText(name.header, "Form", "NameCreator/Form", kCaption);
        AddText(name.body, "Text", "NameCreator/NameText", kBody.Colored(kFaded).Aligned(anchor::kTopLeft));
        InputField& field = AddInputField(name.body, "Field", "NameCreator/Placeholder");
        field.Object().Add<CharacterLimit>(field);
        Button& accept = AddButton(name.body, "Accept", "NameCreator/Accept", ButtonKind::Primary);
        accept.Object().Add<KeyShortcut>(Key::Enter);
        // The field keeps its keys to itself while it is being typed in, so its own Enter signs too.
        field.submitted.Connect(&accept, [&accept](const std::string&) {
            // The signal is raised by hand, so the button's state has to be checked here;
            // otherwise Enter in the field would sign even while the button is disabled.
            if (accept.IsInteractable())
                accept.clicked();
        });

        SceneObject& cover = AddImage(screen, "Cover", kBlack).Object();
        CanvasGroup& coverGroup = cover.Add<CanvasGroup>();
        // The cover lies over the whole screen, so it must let presses through to the cards'
        // buttons and the field.
        coverGroup.catchesPointers = false;

        // Each Continue button below has to go with the group of its own card.
        creation.messageCanvasGroup = message.group;
        creation.microphonePermissionPanel = microphone.group;
        creation.notificationPermissionPanel = notification.group;
        creation.nameChoosePanel = nameGroup;
        creation.fullscreenFade = coverGroup;
        creation.continueButtonMessage = message.next;
        creation.continueButtonMicrophone = microphone.next;
        creation.continueButtonNotification = notification.next;
        creation.nameInputField = field;
        creation.acceptNameButton = accept;
        // Not positional, since it belongs to a screen and not to a spot in the scene.
        auto& click = creation.Object().Add<AudioSource>(SoundSettings{.positional = false, .volume = 0.6f});
        click.clip = AudioClip::Load("ui_click");
        creation.clickSound = click;
    });
}

} // namespace drennholt
