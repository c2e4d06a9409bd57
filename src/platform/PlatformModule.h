#pragma once
// Start-up of the engine layer: the component types every module registers, and the systems a
// window or a headless run needs.

#include <string>

namespace brisal {

class Engine;
class Window;

struct PlatformSetup {
    bool headless = true;
    Window* window = nullptr;   // null when headless
    std::string screenshotFile;  // written after the last frame when set
};

void RegisterPlatformTypes();
void InstallPlatformSystems(Engine& engine, const PlatformSetup& setup);

}  // namespace brisal
