#pragma once
// The settings overlay's keys panel, opened by its KEYS button: every action of a run with the
// key the player chose for it (KeyBindings) and the gamepad's fixed button beside it. Pressing an
// action's key button waits for the next key ("Press a key…"; the back key cancels); a key that
// another action has is refused with a line naming that action, and RESET KEYS puts every action
// back on its default. The panel's rows are named after the actions' preference keys ("Fire" for
// "Key.Fire"), each with a "Label", a "Key" button (its text the key's name), an "Also" text (the
// action's second key while it still has one) and a "Pad" text.

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shared/KeyBindings.h"

namespace brisal {

class SettingsKeysSection : public Component {
public:
    ComponentRef<Button> _keysButton;  // on the overlay's panel: opens this one
    ObjectRef _keysPanel;
    ComponentRef<Button> _closeButton, _resetButton;
    ComponentRef<Text> _messageText;

    void OpenPanel();
    void ClosePanel();
    void OnResetButtonClicked();
    // Waits for the next key for the action.
    void StartWaiting(KeyAction action);
    // The back key, before the overlay sees it: cancels a wait or closes the panel. False when
    // the panel is not open, so the overlay closes.
    bool TakeBack();

    bool IsPanelOpen() const;
    std::optional<KeyAction> Waiting() const { return waiting_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Connect(Button* button, std::function<void()> handler);
    Object* Row(KeyAction action) const;
    void ShowKeys();
    void ShowMessage(const std::string& text);
    void TakeKey(int scancode);
    // While waiting, the arrows and Return are keys to choose, not the focus's.
    void SetWaiting(std::optional<KeyAction> action);

    std::optional<KeyAction> waiting_;
    // The key just chosen: while it is held and as it comes up, the click it makes on the focused
    // key button (Return presses the focus) does not start another wait.
    int chosenKey_ = 0;
    std::vector<std::pair<Ref<Button>, int>> connections_;
    std::array<std::optional<Color>, KeyBindings::kActionCount> idleFaces_;  // each key button's own colour
};

void RegisterSettingsKeysSectionType();

}  // namespace brisal
