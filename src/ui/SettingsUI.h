#pragma once
// The settings overlay: the scene "Settings", loaded on top of whatever screen is showing. Music
// and sound-effect switches (kept in the save), a credits panel, the privacy-policy and terms
// pages in the browser, and a back control (or the back key) that closes it and hands control
// back to the screen that opened it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

class SettingsUI : public Component {
public:
    static constexpr const char* kSceneName = "Settings";

    // Fields set by the scene.
    ObjectRef m_xCreditsPanel;
    ComponentRef<SwitchImageUI> m_xMusicButtonImage;  // picture 1 on, 0 off
    ComponentRef<SwitchImageUI> m_xSFXButtonImage;
    // "ON" / "OFF" next to each switch, so the state reads without knowing the picture.
    ComponentRef<Text> m_xMusicStateText;
    ComponentRef<Text> m_xSFXStateText;
    std::string m_sPrivacyPolicyURL;
    std::string m_sTermsURL;
    ComponentRef<Button> m_xBackButton, m_xMusicButton, m_xSFXButton, m_xCreditsButton, m_xCreditsCloseButton,
        m_xPrivacyPolicyButton, m_xTermsButton;

    bool m_bMusicEnabled = true;
    bool m_bSFXEnabled = true;
    bool m_bSettingsChanged = false;

    // Opens the overlay over the current screens; cb runs when it closes. fromScreen names the
    // caller for analytics ("MainMenu", "Hangar", "InGame", ...). A second call while it is open
    // is ignored.
    static void OnSettingsButtonPressed(const std::string& fromScreen, std::function<void()> cb);
    // Every sound source of every loaded scene and of the objects kept across loads, inactive
    // ones too, is on and unmuted exactly when sound effects are. Music sources (those that ignore the
    // listener volume: the level music on the camera, the front-end music) follow the music switch instead
    // and are left alone, so turning effects off in a run does not silence the music.
    static void ProcessAllAudioComponents();
    static bool IsOpen();

    void OnBackButtonClicked();
    void OnMusicButtonClicked();
    void OnSFXButtonClicked();
    void OnCreditsButtonClicked();
    void OnPrivacyPolicyButtonClicked();
    void OnTermsButtonClicked();

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowSwitches();
    void Bind(ComponentRef<Button>& button, void (SettingsUI::*handler)());

    static std::string s_previousScene;
    static std::function<void()> s_onReturnToPreviousScene;
    static bool s_open;

    bool firstEnable_ = true;
    bool closing_ = false;
    std::vector<std::pair<Ref<Button>, int>> connections_;
};

void RegisterSettingsType();

}  // namespace brisal
