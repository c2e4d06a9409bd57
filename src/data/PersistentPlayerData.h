#pragma once
// The player progress record ("player_data", preference-store target): rank and unspent stars,
// the levels bought, and the magnet and coin-multiplier charges, which the player never runs out
// of (the stored counters do not limit them).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Saturating.h"

namespace brisal {

struct PersistentPlayerData {
    std::int32_t totalCoins = 0;  // stored, not read: coins are banked in the saved game
    std::int32_t currentRank = 0;
    std::int32_t totalStars = 0;
    std::int32_t maxMagnets = 3;
    std::int32_t maxMultipliers = 3;
    std::int32_t maxAirstrike = 3;  // stored, not read
    std::int32_t _totalMagnets = 0;
    std::int32_t _totalMultipliers = 0;
    std::vector<std::string> purchasedShips{"shipdata_0"};  // stored, not read
    std::vector<std::string> purchasedLevels;

    // The charges the game uses: always 3.
    int totalMagnets() const { return 3; }
    int totalMultipliers() const { return 3; }

    // Stops at the limit: stars pile up at the last rank.
    void addStars(int stars) { totalStars = SaturatingAdd<std::int32_t>(totalStars, std::max(0, stars)); }
    // Gains at most one rank when the stars pay for it; stores the record. True when it did.
    bool PerformRankUpIfPossible();
    // Brings a hand-edited or damaged record back into range: no negative rank, stars or counters,
    // and a rank within the table (numRanks; below 1 leaves the rank's top open). Logs each fix;
    // returns the number of fields changed.
    int Repair(int numRanks);
    // The sprite name of a rank's picture: "Ranks/" and the rank shown (index + 1).
    static std::string getRankSprite(int rank) { return "Ranks/" + std::to_string(rank + 1); }
};

}  // namespace brisal
