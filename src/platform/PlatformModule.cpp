#include "platform/PlatformModule.h"

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"

namespace brisal {

void RegisterPlatformTypes() {}

void InstallPlatformSystems(Engine& engine, const PlatformSetup&) { InstallInput(engine); }

}  // namespace brisal
