#pragma once
// The animals screen (scene "Animals"), opened on top of the hangar and the pre-game screen.
// Until the screen is built the buttons that open it stay hidden (ScreenAvailable).

#include <string>

namespace brisal {

class AnimalsUI {
public:
    static constexpr const char* kSceneName = "Animals";
    // Whether this build has the screen; the buttons that open it are hidden otherwise.
    static bool ScreenAvailable();
    // Loads the screen on top of the current one and reports the screen change; false (and
    // nothing loaded) when the screen is not available.
    static bool EnterBrisal(const std::string& from);
};

}  // namespace brisal
