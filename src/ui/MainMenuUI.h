#pragma once
// The main menu's own controls, for now: the settings button (the menu hides while the settings
// overlay is open and shows again when it closes) and the back key, which asks whether to quit.
// The back key is left to the overlay while one is loaded on top of the menu.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "ui/GenericPopupUI.h"

namespace brisal {

class MainMenuUI : public Component {
public:
    static constexpr const char* kSceneName = "MainMenu";

    // The way back to the main menu from any screen: loads it (when loadScene) and reports the
    // screen change; from names the screen left ("InGame", "Hangar", ...).
    static void EnterMainMenu(const std::string& from, bool loadScene = true);

    ComponentRef<GenericPopupUI> _quitAppPopup;
    ComponentRef<Button> _settingsButton;
    // The menu's own object, hidden while settings are open; this object when not set.
    ObjectRef _menuObject;
    // A banner shown on the first visit of a session whose progress cannot be saved.
    ObjectRef _saveWarning;

    void OnSettingsButtonClicked();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowSaveWarningOnce();

    int settingsClickId_ = 0;
};

void RegisterMainMenuType();

}  // namespace brisal
