/*
 * Connects the steering slider and the left-handed switch to the player's preferences, and mirrors
 * controls for left-handed play. The preferences hold the values: each handler writes there first
 * and then calls ShowValues, which reads them back into the widgets. MirrorForLeftHand stands
 * apart and does not look at the preference, so its caller decides when to mirror.
 */
#include "ui/SettingsControlsSection.h"

#include <cmath>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "shared/PlayerPreferences.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

void SettingsControlsSection::OnStart() {
    if (Slider* s = _sensitivitySlider.Get()) {
        // Set without notifying, and before the handler is connected, so showing the stored value
        // does not write it again.
        s->SetValueWithoutNotify(static_cast<float>(PlayerPreferences::SteeringSensitivity()));
        sliderId_ = s->onValueChanged.Connect([this](float v) {
            // The slider gives a float and the preference is a whole number: 104.6 is stored as
            // 105.
            PlayerPreferences::SetSteeringSensitivity(static_cast<int>(std::lround(v)));
            ShowValues();
        });
    }
    if (Button* b = _leftHandedButton.Get())
        buttonId_ = b->onClick.Connect([this] { OnLeftHandedButtonClicked(); });
    ShowValues();
}

void SettingsControlsSection::OnLeftHandedButtonClicked() {
    PlayerPreferences::SetLeftHanded(!PlayerPreferences::LeftHanded());
    ShowValues();
}

void SettingsControlsSection::ShowValues() {
    if (Text* t = _sensitivityValueText.Get())
        t->SetText(std::to_string(PlayerPreferences::SteeringSensitivity()) + "%");
    const bool left = PlayerPreferences::LeftHanded();
    if (Text* t = _leftHandedStateText.Get()) t->SetText(left ? "ON" : "OFF");
    if (Button* b = _leftHandedButton.Get())
        if (SwitchImageUI* image = b->GetComponent<SwitchImageUI>()) image->SetSpriteIndex(left ? 1 : 0);
}

void SettingsControlsSection::OnDestroy() {
    // An id of 0 means OnStart never connected this widget, so there is nothing to undo.
    if (Slider* s = _sensitivitySlider.Get(); s && sliderId_) s->onValueChanged.Disconnect(sliderId_);
    if (Button* b = _leftHandedButton.Get(); b && buttonId_) b->onClick.Disconnect(buttonId_);
}

void MirrorForLeftHand(Object* control) {
    RectTransform* rect = control ? control->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Copies, because the first assignment below changes anchorMin while the second still needs
    // its old x. The edges swap as they mirror, which keeps min below max: 0.7 to 0.9 becomes 0.1
    // to 0.3. A pivot of 0 becomes 1 and a position of -40 becomes 40. A second call would put
    // everything back, so call it once per control.
    const Vec2 min = rect->anchorMin, max = rect->anchorMax;
    rect->anchorMin = {1.f - max.x, min.y};
    rect->anchorMax = {1.f - min.x, max.y};
    rect->pivot.x = 1.f - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
}

void RegisterSettingsControlsSectionType() {
    TypeRegistry::Get()
        .Component<SettingsControlsSection>("SettingsControlsSection")
        .Field("_sensitivitySlider", &SettingsControlsSection::_sensitivitySlider)
        .Field("_sensitivityValueText", &SettingsControlsSection::_sensitivityValueText)
        .Field("_leftHandedButton", &SettingsControlsSection::_leftHandedButton)
        .Field("_leftHandedStateText", &SettingsControlsSection::_leftHandedStateText)
        .Method("OnLeftHandedButtonClicked", &SettingsControlsSection::OnLeftHandedButtonClicked);
}

}  // namespace brisal
