/*
 * Turns a click on this object's button into one quick launch. OnStart connects the button,
 * OnClicked sets a latch before launching, and OnDestroy disconnects.
 */
#include "ui/MenuPlayButton.h"

#include "core/StartGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace brisal {

void MenuPlayButton::OnStart() {
    Button* button = GetComponent<Button>();
    if (!button) {
        Log::Warning("MenuPlayButton on {} has no Button; it cannot start a level", name());
        return;
    }
    _clickId = button->onClick.Connect([this] { OnClicked(); });
}

void MenuPlayButton::OnClicked() {
    // The latch is what stops a second launch; it is never cleared, so this component launches
    // once in its life.
    if (_launched) return;
    _launched = true;
    // Greyed out as well, so the menu shows that the level is on its way.
    if (Button* button = GetComponent<Button>()) button->SetInteractable(false);
    StartGame::QuickLaunchLevel({}, "MainMenu");
}

void MenuPlayButton::OnDestroy() {
    // A zero id means OnStart found no button to connect.
    if (Button* button = GetComponent<Button>(); button && _clickId) button->onClick.Disconnect(_clickId);
}

void RegisterMenuPlayButtonType() {
    TypeRegistry::Get().Component<MenuPlayButton>("MenuPlayButton");
}

}  // namespace brisal
