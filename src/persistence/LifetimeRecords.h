#pragma once
// Writes the lifetime records that are kept in memory between their fixed write points (the
// statistics and the achievement counters) if anything changed: at the end of every run, when the
// game pauses or goes to the background, and when it stops, so a run that is quit or killed keeps
// its counters. The challenge slots and the player's record are written at each change already.

namespace brisal {

void StoreLifetimeRecords();

}  // namespace brisal
