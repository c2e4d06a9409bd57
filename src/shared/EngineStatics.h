#pragma once
// Process-wide statics of the game that are not a single instance (the quick-launch level, a
// pending pre-load) register their reset here; it runs when the current engine is torn down, once
// per key and engine, so each test starts clean.

#include <functional>

namespace brisal {

class EngineStatics {
public:
    // Registers reset for the current engine unless key was registered for it already.
    static void ResetAtTeardown(const void* key, std::function<void()> reset);
};

}  // namespace brisal
