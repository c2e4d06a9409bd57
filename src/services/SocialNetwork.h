#pragma once
// The social-network SDK wrapper: started once per process, first thing at boot. The stand-in SDK
// completes its start-up at once.

namespace brisal {

class SocialNetwork {
public:
    static void Initialise();
    static bool IsInitialised() { return initialised_; }

private:
    static inline bool initialised_ = false;
};

}  // namespace brisal
