#pragma once
// The run's pause: Escape, the back key, a gamepad's Start button or the window losing the focus
// (going to the background included) pause a flying ship and show the pause panel. They answer
// during the ready pause too: the panel holds it, and Resume gives the whole ready pause back
// ("READY" and 1.5 s) before the ship flies. Resume (or the same keys again) flies on; Settings opens the
// settings overlay in place of the panel, the run staying paused under it, and brings the panel back when the
// overlay closes; Quit to menu asks first (the quit popup), then banks the carried coins as the end of a run
// does and returns to the main menu. Only a pause this panel made is undone by it: a ship paused otherwise (a
// death, the skip-tutorial popup) is left as it is.
//
// While the overlay or the popup is up, the keys are theirs: the back key closes them, not the
// panel under them.

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "ui/GenericPopupUI.h"

namespace brisal {

class PauseMenuUI : public Component {
public:
    ObjectRef m_xPanel;
    ComponentRef<Button> m_xResumeButton;
    ComponentRef<Button> m_xSettingsButton;
    ComponentRef<Button> m_xQuitButton;
    // Asks before quitting; its body may name the carried coins as {0}. Without one, Quit to
    // menu quits at once.
    ComponentRef<GenericPopupUI> m_xQuitPopup;

    bool IsShowing() const { return _pausedByPanel; }
    // True when the run was paused now.
    bool Pause(const char* why);
    void Resume();
    void OnSettingsButtonClicked();
    void OnQuitButtonClicked();
    // The confirmed quit: banks the carried coins once and loads the main menu.
    void QuitToMenu();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowPanel(bool show);
    bool CanPause() const;
    bool KeysBelongElsewhere() const;
    bool TakePauseKey() const;
    void PauseOnFocusLoss();

    bool _pausedByPanel = false;
    bool _heldReadyPause = false;  // the pause was taken during the ship's ready pause
    bool _quitting = false;
    bool _pauseWhenFlying = false;
    std::vector<std::pair<Ref<Button>, int>> _connections;
};

void RegisterPauseMenuUIType();

}  // namespace brisal
