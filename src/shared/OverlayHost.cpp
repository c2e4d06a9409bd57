#include "shared/OverlayHost.h"

#include <utility>

#include "shared/EngineStatics.h"

namespace brisal {
namespace {
struct Host {
    const void* owner = nullptr;
    OverlayHost::Restore restore;
};
Host& Slot() {
    static Host host;
    return host;
}
}  // namespace

void OverlayHost::SetRestore(const void* owner, Restore restore) {
    EngineStatics::ResetAtTeardown(&Slot(), [] { Slot() = Host{}; });
    Slot() = Host{owner, std::move(restore)};
}

void OverlayHost::Clear(const void* owner) {
    if (Slot().owner == owner) Slot() = Host{};
}

bool OverlayHost::Return() {
    // A copy: the host may register again or go away while it restores.
    const Restore restore = Slot().restore;
    if (!restore) return false;
    restore();
    return true;
}

}  // namespace brisal
