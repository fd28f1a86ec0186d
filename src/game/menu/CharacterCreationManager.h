#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"

#include <string>

namespace drennholt {

/// The first start: a word of welcome, the two permissions, and the name; then the menu. A name that turns up
/// meanwhile, from the cloud, skips whatever pages are left.
class CharacterCreationManager : public Component {
public:
    static constexpr float kFadeSeconds = 1;
    static constexpr std::string_view kMicrophoneStateKey = "microphone_permission_state";
    /// Below it the system asks for nothing before it shows a notification.
    static constexpr int kNotificationPermissionApiLevel = 33;

    Ref<CanvasGroup> messageCanvasGroup;
    Ref<CanvasGroup> microphonePermissionPanel;
    Ref<CanvasGroup> notificationPermissionPanel;
    Ref<CanvasGroup> nameChoosePanel;
    /// Faded in over everything before the menu loads.
    Ref<CanvasGroup> fullscreenFade;
    Ref<Button> continueButtonMessage;
    Ref<Button> continueButtonMicrophone;
    Ref<Button> continueButtonNotification;
    /// It has the keyboard from the moment that its page begins to fade in.
    Ref<InputField> nameInputField;
    /// Shown only while the name is valid.
    Ref<Button> acceptNameButton;
    Ref<AudioSource> clickSound;

private:
    void OnStart() override;
    void OnFocus(bool focused) override;

    bool TryContinueWithExistingName();
    void OnContinueButtonMessageClicked();
    void OnContinueButtonMicrophoneClicked();
    void OnContinueButtonNotificationClicked();
    void OnAcceptNameButtonClicked();
    void OnNameInputChanged(const std::string& text);

    void RequestMicrophonePermission() const;
    static void RequestNotificationPermission();
    /// Fades `from` out and switches it off, then runs `next`.
    void LeavePage(const Ref<CanvasGroup>& from, std::function<void()> next);
    /// Switches the page on and fades it in, then runs `shown`.
    static void ShowPage(const Ref<CanvasGroup>& page, std::function<void()> shown = {});
    void PlayClick() const;

    Routine FadeOutAndLoadScene();
    Routine CheckMicrophonePermissionAfterResume();

    RoutineHandle permissionCheck;
    /// The menu is on its way. It is asked for once, however often the name is signed: a second load would
    /// wait for a closing step that the first one's scene change has ended, and hold back every load after
    /// it, the first shift's too.
    bool closing = false;
};

} // namespace drennholt
