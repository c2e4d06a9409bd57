#pragma once
// A short hint the in-level display shows for a few seconds, such as what a gate does the first
// time a player meets one. The display, which sits above the folders that ask, registers how it
// shows one; without a display (headless tests, the menu) nothing is shown.

#include <functional>
#include <string>

namespace brisal {

class HudHint {
public:
    // icon names the picture the display shows beside the text ("Shield", "Boost").
    using Shower = std::function<void(const std::string& icon, const std::string& text)>;
    // Replaces the display's way of showing a hint for the current engine.
    static void SetShower(Shower shower);
    // True when a display took the hint.
    static bool Show(const std::string& icon, const std::string& text);
};

}  // namespace brisal
