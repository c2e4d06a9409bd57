#pragma once
// The main menu's erase removes every saved record. Each service that keeps a record in memory
// (player data, statistics, achievements, the legacy ship records, the tutorial's progress)
// registers here how it goes back to a fresh record, so nothing erased returns with its next
// write. It lives below the services so that any folder can register; the save manager runs it.

#include <functional>

#include "platform/engine/Component.h"

namespace brisal {

class ErasedRecords {
public:
    // `reset` runs on every erase while `holder` lives.
    static void OnErase(Component& holder, std::function<void()> reset);
    // Runs every registered reset of living holders, in the order they registered.
    static void ResetAll();
};

}  // namespace brisal
