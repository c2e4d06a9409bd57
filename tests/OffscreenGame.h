#pragma once
// For the tests that look at the pictures: the whole game drawing into an offscreen window of one
// size, installed as the game's own start installs it, its saves in a folder of the test's own.
// A machine without an offscreen OpenGL ES context makes a window without one; the tests skip.

#include <string>

#include "app/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"
#include "platform/storage/StorageModule.h"

namespace brisal::testing {

inline WindowOptions OffscreenWindowOptions(int width, int height) {
    WindowOptions wo;
    wo.offscreen = true;
    wo.width = width;
    wo.height = height;
    return wo;
}

inline void InstallOffscreenGame(Engine& engine, Window& window, const std::string& dataDir, int width,
                                 int height) {
    RegisterPlatformTypes();
    RegisterGameTypes();
    InstallStorage(engine, dataDir);
    PlatformSetup setup;
    setup.window = &window;
    InstallPlatformSystems(engine, setup);
    InstallGameLayers(engine);
    SetScreenSize(engine, width, height);
}

}  // namespace brisal::testing
