#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {

// The GL driver is unloaded when the offscreen context goes, before the leak checker looks; the
// driver's own start-up allocations then show up as leaks in an unknown module. Kept loaded, they
// stay reachable from the driver's globals and the checker sees only our own leaks.
void PinGlDriverForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    PinGlDriverForLeakChecks();
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; echo only errors to keep failures readable.
    brisal::Log::SetMinimumEchoLevel(brisal::LogLevel::Error);
    return RUN_ALL_TESTS();
}
