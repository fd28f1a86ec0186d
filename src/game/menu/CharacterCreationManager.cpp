/*
 * Walks the player through a chain of fading pages, each button handler passing LeavePage a
 * continuation that opens the next one, so the position in the sequence lives in the pending fade
 * callbacks and in no state variable. The permission requests hang on the end of a page's fade-in,
 * and no page waits for their answer. TryContinueWithExistingName, run at the start and again
 * before the name form, and the accept button are the two ways out. Both end in
 * FadeOutAndLoadScene and share `closing`, so that routine starts only once.
 */
#include "game/menu/CharacterCreationManager.h"

#include "game/menu/PageFade.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "platform/system/OperatingSystem.h"

#include <utility>

namespace drennholt {

namespace {

constexpr std::string_view kMenuScene = "Menu";
constexpr float kActivationProgress = 0.9f;

// Leaves the page transparent in either case. The fullscreen cover is set up active but at alpha
// 0, ready to be faded in, while the later pages stay off until ShowPage.
void SetUpPage(const Ref<CanvasGroup>& page, bool active) {
    if (!page)
        return;
    page->alpha = 0;
    page->Object().SetActive(active);
}

void Deactivate(const Ref<CanvasGroup>& page) {
    if (page)
        page->Object().SetActive(false);
}

} // namespace

void CharacterCreationManager::OnStart() {
    if (continueButtonMessage)
        continueButtonMessage->clicked.Connect(this,
                                               &CharacterCreationManager::OnContinueButtonMessageClicked);
    ShowPage(messageCanvasGroup);

    if (continueButtonMicrophone)
        continueButtonMicrophone->clicked.Connect(
            this, &CharacterCreationManager::OnContinueButtonMicrophoneClicked);
    SetUpPage(microphonePermissionPanel, false);
    if (continueButtonNotification)
        continueButtonNotification->clicked.Connect(
            this, &CharacterCreationManager::OnContinueButtonNotificationClicked);
    SetUpPage(notificationPermissionPanel, false);

    if (acceptNameButton) {
        acceptNameButton->clicked.Connect(this, &CharacterCreationManager::OnAcceptNameButtonClicked);
        acceptNameButton->Object().SetActive(false);
    }
    PlayerNameValidator::ConfigureInputField(nameInputField.Get());
    if (nameInputField)
        nameInputField->valueChanged.Connect(this, &CharacterCreationManager::OnNameInputChanged);
    SetUpPage(nameChoosePanel, false);

    SetUpPage(fullscreenFade, true);
    // Has to come last: with a saved name it switches off the message page shown above and starts
    // fading the cover in, which the setup lines would otherwise undo.
    TryContinueWithExistingName();
}

// True means that the menu is on its way, whether this call or an earlier one sent for it, and the
// caller must open no further page.
bool CharacterCreationManager::TryContinueWithExistingName() {
    std::string name;
    if (!PlayerNameValidator::TryGetSavedName(name))
        return false;
    if (std::exchange(closing, true))
        return true;
    PlayerNameValidator::SaveValidName(name);
    for (const Ref<CanvasGroup>& page :
         {messageCanvasGroup, microphonePermissionPanel, notificationPermissionPanel, nameChoosePanel})
        Deactivate(page);
    StartRoutine(FadeOutAndLoadScene());
    return true;
}

// Without a page `shown` is dropped too, so a permission request that hangs on it is not made.
void CharacterCreationManager::ShowPage(const Ref<CanvasGroup>& page, std::function<void()> shown) {
    if (!page)
        return;
    page->alpha = 0;
    page->Object().SetActive(true);
    FadeGroup(page, 1, kFadeSeconds).OnComplete(std::move(shown));
}

// Without a page to leave, `next` does not run and the sequence stays where it is.
void CharacterCreationManager::LeavePage(const Ref<CanvasGroup>& from, std::function<void()> next) {
    if (!from)
        return;
    // The callback runs after this function has returned, so it owns its copies of `from` and
    // `next`. The old page goes off before `next` runs, which keeps two pages from showing
    // together.
    FadeGroup(from, 0, kFadeSeconds).OnComplete([from, next = std::move(next)] {
        Deactivate(from);
        next();
    });
}

void CharacterCreationManager::PlayClick() const {
    if (clickSound)
        clickSound->Play();
}

void CharacterCreationManager::OnContinueButtonMessageClicked() {
    PlayClick();
    // The request waits for both fades, one second out and one second in, so it comes about two
    // seconds after the click, over a page that can already be read.
    LeavePage(messageCanvasGroup,
              [this] { ShowPage(microphonePermissionPanel, [this] { RequestMicrophonePermission(); }); });
}

void CharacterCreationManager::RequestMicrophonePermission() const {
    OperatingSystem& system = Service<OperatingSystem>();
    if (system.HasPermission(kMicrophonePermission)) {
        FirebaseStarter::SetCustomKey(kMicrophoneStateKey, "granted");
        return;
    }
    // Recorded before the request, so that the check made when focus returns can replace it with
    // the outcome and is not overwritten by it.
    FirebaseStarter::SetCustomKey(kMicrophoneStateKey, "requested_character_creation");
    FirebaseStarter::LogBreadcrumb("Requesting microphone permission from character creation");
    system.RequestPermission(kMicrophonePermission);
}

void CharacterCreationManager::OnContinueButtonMicrophoneClicked() {
    PlayClick();
    LeavePage(microphonePermissionPanel,
              [this] { ShowPage(notificationPermissionPanel, &RequestNotificationPermission); });
}

void CharacterCreationManager::RequestNotificationPermission() {
    const SystemInfo& info = Service<OperatingSystem>().Info();
    // Level 32 returns here and level 33 goes on to ask; a system without Android information is
    // never asked.
    if (!info.android || info.android->apiLevel < kNotificationPermissionApiLevel)
        return;
    FirebaseStarter::LogBreadcrumb("Requesting notification permission");
    Service<OperatingSystem>().RequestPermission(kNotificationPermission, 0);
}

void CharacterCreationManager::OnContinueButtonNotificationClicked() {
    PlayClick();
    LeavePage(notificationPermissionPanel, [this] {
        if (TryContinueWithExistingName())
            return;
        // The form is there to be typed in, so it has the keyboard from the moment that it shows: a player
        // who starts typing while it fades in loses no letter, nor the Enter that signs.
        ShowPage(nameChoosePanel);
        if (nameInputField)
            nameInputField->BeginEditing();
    });
}

void CharacterCreationManager::OnNameInputChanged(const std::string& text) {
    // The field's `CharacterLimit` puts the cleaned text back; the judgement cleans it too.
    std::string cleaned;
    if (acceptNameButton)
        acceptNameButton->Object().SetActive(PlayerNameValidator::TryValidate(text, cleaned));
}

void CharacterCreationManager::OnAcceptNameButtonClicked() {
    // Enter and a click on the button, or a double click, arrive together on a slow frame.
    if (closing)
        return;
    PlayClick();
    std::string cleaned;
    // The text is judged again here, whatever the button's visibility implied. A refusal leaves
    // `closing` false, so the player can edit the name, and the next valid change brings the
    // button back.
    if (!nameInputField || !PlayerNameValidator::TrySave(nameInputField->Text(), cleaned)) {
        LogWarning("Name does not meet the required rules.");
        if (acceptNameButton)
            acceptNameButton->Object().SetActive(false);
        return;
    }
    if (CloudSavingManagerEK* cloud = CloudSavingManagerEK::instance())
        cloud->SetPlayerName(cleaned);
    FirebaseStarter::RefreshPlayerContextFromPrefs();
    FirebaseStarter::LogBreadcrumb("Player name created.");
    // Set before the fade, because the button can still be pressed during the second that the page
    // takes to disappear.
    closing = true;
    LeavePage(nameChoosePanel, [this] { StartRoutine(FadeOutAndLoadScene()); });
}

Routine CharacterCreationManager::FadeOutAndLoadScene() {
    if (fullscreenFade) {
        fullscreenFade->Object().SetActive(true);
        // Waiting here lets the cover become opaque before loading begins; without a cover the
        // load starts at once.
        co_await FadeGroup(fullscreenFade, 1, kFadeSeconds);
    }
    const SceneLoad load = Scenes().Load(kMenuScene);
    load.AllowActivation(false);
    // Progress of 0.5 only waits another frame, while 0.9 or more releases the activation. The
    // loop then runs on until the load reports that it is done.
    while (!load.IsDone()) {
        if (load.Progress() >= kActivationProgress)
            load.AllowActivation(true);
        co_await NextFrame();
    }
}

void CharacterCreationManager::OnFocus(bool focused) {
    // Any change of focus cancels a pending check, so at most one is waiting. Leaving 0.3 seconds
    // after a return drops that check, and the next return starts a full wait again.
    permissionCheck.Stop();
    permissionCheck = {};
    if (focused)
        permissionCheck = StartRoutine(CheckMicrophonePermissionAfterResume());
}

Routine CharacterCreationManager::CheckMicrophonePermissionAfterResume() {
    co_await NextFrame();
    // The permission is read after a pause and not on the first frame back, giving the system time
    // to register the player's answer.
    co_await RealSeconds(0.5);
    if (Service<OperatingSystem>().HasPermission(kMicrophonePermission)) {
        FirebaseStarter::SetCustomKey(kMicrophoneStateKey, "granted");
        LogInfo("Microphone permission granted.");
    } else {
        FirebaseStarter::SetCustomKey(kMicrophoneStateKey, "denied");
        LogWarning("Microphone permission denied.");
    }
    // An empty handle again means that no check is pending.
    permissionCheck = {};
}

} // namespace drennholt
