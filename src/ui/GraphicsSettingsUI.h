#pragma once
// The settings overlay's graphics panel: the graphics choice (Auto, where the frame rate picks the
// level, or one preset held whatever the rate) and the frame-time display's switch. Both are
// stored in the preferences and take effect at once.

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

class GraphicsSettingsUI : public Component {
public:
    ComponentRef<Button> m_xQualityButton;  // each press steps to the next choice, Auto after Highest
    ComponentRef<Text> m_xQualityText;
    ComponentRef<Button> m_xFrameTimeButton;
    ComponentRef<SwitchImageUI> m_xFrameTimeImage;  // picture 1 on, 0 off
    ComponentRef<Text> m_xFrameTimeText;

    // The choice after this one: Auto, then presets 0 to 5, then Auto again.
    static int NextChoice(int choice);

    void OnQualityButtonClicked();
    void OnFrameTimeButtonClicked();

    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Show();
    void Bind(ComponentRef<Button>& button, void (GraphicsSettingsUI::*handler)());

    std::vector<std::pair<Ref<Button>, int>> connections_;
};

void RegisterGraphicsSettingsType();

}  // namespace brisal
