#pragma once
// The settings overlay's controls section: steering sensitivity (50 to 200 per cent; the next
// life steers with it) and left-handed controls (the fire and slow-motion controls, and the
// special weapons beside them, change sides in the level display), kept in the preferences.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace brisal {

class SettingsControlsSection : public Component {
public:
    ComponentRef<Slider> _sensitivitySlider;
    ComponentRef<Text> _sensitivityValueText;
    ComponentRef<Button> _leftHandedButton;
    ComponentRef<Text> _leftHandedStateText;

    void OnLeftHandedButtonClicked();

    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowValues();

    int sliderId_ = 0, buttonId_ = 0;
};

// The level display's controls on the side the player chose: the named objects mirrored across
// the screen's middle (anchors, pivot and position), once, when the display starts.
void MirrorForLeftHand(Object* control);

void RegisterSettingsControlsSectionType();

}  // namespace brisal
