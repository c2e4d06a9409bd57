#pragma once
// Whether a guided tutorial is running, for the folders below the tutorial: statistics and
// achievements ignore changes meanwhile, and the ship skips its ready pause. The tutorial manager
// answers once it exists; until then, and after the engine is torn down, the answer is no.

#include <functional>

namespace brisal {

class TutorialState {
public:
    // Replaces the answer for the current engine.
    static void SetRunningQuery(std::function<bool()> isRunning);
    static bool IsRunning();
};

}  // namespace brisal
