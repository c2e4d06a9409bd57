#pragma once
// The app-services SDK wrapper: started once per process at boot. The SDK checks its dependencies
// on a thread of its own and answers there; that answer is only logged and stored, in atomics, so
// the main thread reads it without a race. The desktop stand-in's check reports "available".

#include <atomic>

namespace brisal {

class AppServices {
public:
    static void Initialise();
    static bool IsInitialised() { return initialised_; }
    // Whether the SDK's default app is ready; false until the check has answered.
    static bool HasApp() { return hasApp_.load(std::memory_order_acquire); }
    // Waits for the dependency check's thread (tests, teardown).
    static void WaitForCheck();

private:
    static inline bool initialised_ = false;
    static inline std::atomic<bool> hasApp_{false};
};

}  // namespace brisal
