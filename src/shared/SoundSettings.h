#pragma once
// Whether sound effects are on, for the folders below the save manager that keeps the setting (the
// pool mutes the sounds it hands out while they are off). The save manager answers once it exists;
// until then, and after the engine is torn down, the answer is off, as the manager's own is.

#include <functional>

namespace brisal {

class SoundSettings {
public:
    // Replaces the answer for the current engine.
    static void SetSoundEffectsQuery(std::function<bool()> enabled);
    static bool SoundEffectsEnabled();
};

}  // namespace brisal
