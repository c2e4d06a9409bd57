#pragma once
// An on/off switch: a click flips isOn, shows or hides the check graphic and raises onValueChanged.

#include "platform/engine/Signal.h"
#include "platform/ui/Selectable.h"

namespace brisal {

class Toggle : public Selectable {
public:
    bool isOn = false;
    ComponentRef<Graphic> graphic;  // the check mark, enabled while on
    Signal<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnStart() override { UpdateGraphic(); }
    void OnPointerClick(const UiPointerEvent& e) override;

private:
    void UpdateGraphic();
};

}  // namespace brisal
