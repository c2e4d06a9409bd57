#pragma once
// The screen under an overlay (the hangar, the pre-game screen) registers how it takes its own
// content back; the overlay screens (the daily reward, the animals screen), which sit in lower
// folders, hand it back through Return when they close. Only the latest host is kept, and a host
// that goes away clears only its own registration.

#include <functional>

namespace brisal {

class OverlayHost {
public:
    using Restore = std::function<void()>;
    // Replaces the host for the current engine; owner identifies it for Clear.
    static void SetRestore(const void* owner, Restore restore);
    static void Clear(const void* owner);
    // True when a host took its content back.
    static bool Return();
};

}  // namespace brisal
