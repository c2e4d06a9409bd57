#pragma once
// The frame-time display for players and testers: frames a second, the mean frame's milliseconds
// and the quality level with the preset it uses, in a small strip at the top of the screen over
// every scene. It is on when the settings' switch is (stored) or for one launch with --show-fps.
// The figures are refreshed four times a second from the engine's unscaled frame time, so a
// headless run shows its fixed step; nothing in the game reads them.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Text.h"

namespace brisal {

class FrameTimeDisplay : public Component {
public:
    static constexpr const char* kTemplate = "UI/FrameTimeDisplay";
    static constexpr const char* kSwitchKey = "ShowFrameTime";
    static constexpr float kRefreshSeconds = 0.25f;

    ComponentRef<Text> m_xText;

    // Makes the kept display once (shown or hidden by the switch); called at start-up.
    static void Initialise();
    // --show-fps: shown for this launch whatever the stored switch says. Call before Initialise.
    static void ShowForLaunch();
    static bool StoredSwitch();
    // Stores the settings' switch and shows or hides the display at once.
    static void SetStoredSwitch(bool on);
    static bool Shown();

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Refresh();

    int frames_ = 0;
    float seconds_ = 0;
};

void RegisterFrameTimeDisplayType();

}  // namespace brisal
