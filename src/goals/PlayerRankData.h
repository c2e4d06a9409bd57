#pragma once
// The rank table (design data asset held by GameDataManager): index 0 is rank 1.

#include <string>
#include <vector>

#include "goals/RankData.h"

namespace brisal {

struct PlayerRankData {
    std::vector<RankData> m_axRankData;

    // Out-of-range indices answer "" and 0 after a warning.
    std::string GetDescriptionForRank(int i_iIndex) const;
    int GetStarsToRankUp(int i_iIndex) const;
    int GetNumRanks() const { return static_cast<int>(m_axRankData.size()); }

    // Logs an empty table, any rank below the last that needs no stars (it would be passed on the
    // spot) and any that needs fewer than the rank before; where names the table. Returns the
    // number of problems: a table with any is refused.
    int ReportContentErrors(const std::string& where) const;
};

}  // namespace brisal
