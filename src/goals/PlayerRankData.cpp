#include "goals/PlayerRankData.h"

#include "platform/engine/Log.h"

namespace brisal {

std::string PlayerRankData::GetDescriptionForRank(int i_iIndex) const {
    if (i_iIndex < 0 || i_iIndex >= GetNumRanks()) {
        Log::Warning("PlayerRankData: no rank {} (the table has {})", i_iIndex, GetNumRanks());
        return {};
    }
    return m_axRankData[static_cast<size_t>(i_iIndex)].m_sRankDescription;
}

int PlayerRankData::GetStarsToRankUp(int i_iIndex) const {
    if (i_iIndex < 0 || i_iIndex >= GetNumRanks()) {
        Log::Warning("PlayerRankData: no rank {} (the table has {})", i_iIndex, GetNumRanks());
        return 0;
    }
    return m_axRankData[static_cast<size_t>(i_iIndex)].m_iStarsToRankUp;
}

}  // namespace brisal
