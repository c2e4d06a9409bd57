#pragma once
// A button that leaves for another screen: clicking the button on the same object (or, when
// takesBackKey is set, the device's back key) loads sceneName in place of the current scenes and
// reports the screen change. The hangar stand-in's way back to the main menu and the fortune
// wheel's way on to the hangar are such buttons. The first press is the only one: the load takes
// until the frame's end, and a second tap in that time would load it twice.

#include <string>

#include "platform/engine/Component.h"

namespace brisal {

class SceneLinkButton : public Component {
public:
    std::string sceneName;
    bool takesBackKey = false;

    // Loads the scene once; later calls do nothing.
    void Follow();
    bool followed() const { return _followed; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    int _clickId = 0;
    bool _followed = false;
};

void RegisterSceneLinkButtonType();

}  // namespace brisal
