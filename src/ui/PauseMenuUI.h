#pragma once
// The run's pause: Escape, the back key, a gamepad's Start button or the window losing the focus
// pause a flying ship and show the pause panel; Resume (or the same keys again) flies on, Quit to
// menu banks the carried coins as the end of a run does and returns to the main menu. Only a
// pause this panel made is undone by it: a ship already paused (its ready pause, a death) is left
// as it is. While an overlay is loaded on top (the settings), the back and Start keys are its own.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"

namespace brisal {

class PauseMenuUI : public Component {
public:
    ObjectRef m_xPanel;
    ComponentRef<Button> m_xResumeButton;
    ComponentRef<Button> m_xQuitButton;

    bool IsShowing() const { return _pausedByPanel; }
    // True when the run was paused now.
    bool Pause(const char* why);
    void Resume();
    void QuitToMenu();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowPanel(bool show);

    bool _pausedByPanel = false;
    int _resumeId = 0, _quitId = 0;
};

void RegisterPauseMenuUIType();

}  // namespace brisal
