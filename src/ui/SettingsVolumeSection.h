#pragma once
// The settings overlay's volume section: a music slider and an effects slider, 0 to 100, kept in
// the preferences and heard at once. Effects set the listener volume; music sets the volume of
// the sources that ignore the listener (the front-end and level music). The on/off switches of
// the overlay stay as they are and mute on top.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace brisal {

class SettingsVolumeSection : public Component {
public:
    ComponentRef<Slider> _musicSlider, _effectsSlider;
    ComponentRef<Text> _musicValueText, _effectsValueText;

    // The stored volumes applied to the listener and every music source of the loaded scenes.
    static void ApplyStoredVolumes();

    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowValues();

    int musicId_ = 0, effectsId_ = 0;
};

void RegisterSettingsVolumeSectionType();

}  // namespace brisal
