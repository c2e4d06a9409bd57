#pragma once
// The app-services SDK wrapper: started once per process at boot. The stand-in SDK's dependency
// check reports "available" at once.

namespace brisal {

class AppServices {
public:
    static void Initialise();
    static bool IsInitialised() { return initialised_; }
    static bool HasApp() { return hasApp_; }

private:
    static inline bool initialised_ = false;
    static inline bool hasApp_ = false;
};

}  // namespace brisal
