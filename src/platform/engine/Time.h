#pragma once
// The game clock. The engine advances it once per frame and once per physics step; game code reads
// it through these accessors. The global time scale exists but the game never changes it: slow
// motion is the game's own speed factor.

namespace brisal {

struct Clock {
    long long frameCount = 0;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // wall or simulated seconds, ignoring the time scale
    float deltaTime = 0;      // this frame's scaled delta (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // longer frames are cut so physics never spirals
    float timeScale = 1;
    double fixedTime = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;
    bool inFrame = false;  // inside Engine::Step
};

class Time {
public:
    static long long frameCount();
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static double fixedTime();
};

}  // namespace brisal
