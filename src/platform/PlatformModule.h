#pragma once
// Start-up of the engine layer: the component types every module registers, and the systems a
// window or a headless run needs.

#include <string>

namespace brisal {

class Engine;
class Window;

struct PlatformSetup {
    bool headless = true;      // no sound device
    Window* window = nullptr;  // where frames are drawn (a real or offscreen window); null draws nothing
    int quality = -1;          // graphics preset index; -1 = the renderer's choice for the device
    std::string cacheDir;      // where the renderer keeps compiled shaders; empty = none kept
};

void RegisterPlatformTypes();
void InstallPlatformSystems(Engine& engine, const PlatformSetup& setup);
// The window's drawable size, for rendering and the interface's layout.
void SetScreenSize(Engine& engine, int width, int height);

}  // namespace brisal
