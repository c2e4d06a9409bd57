#include "goals/PlayerRankData.h"

#include "platform/engine/Log.h"

namespace brisal {

std::string PlayerRankData::GetDescriptionForRank(int i_iIndex) const {
    // The range test comes before the cast to size_t, where a negative index would turn into a
    // huge subscript.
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

int PlayerRankData::ReportContentErrors(const std::string& where) const {
    if (m_axRankData.empty()) {
        Log::Error("{}: the rank table has no ranks", where);
        return 1;
    }
    int problems = 0;
    // The last rank is never left, so what it asks for is never read.
    for (int i = 0; i + 1 < GetNumRanks(); ++i) {
        if (m_axRankData[size_t(i)].m_iStarsToRankUp > 0) continue;
        Log::Error("{}: /m_axRankData/{}: m_iStarsToRankUp is {}; leaving a rank takes at least one star",
                   where, i, m_axRankData[size_t(i)].m_iStarsToRankUp);
        ++problems;
    }
    // Each rank asks at least as many stars as the one before: a table out of order is a slip.
    for (int i = 1; i + 1 < GetNumRanks(); ++i) {
        const int before = m_axRankData[size_t(i - 1)].m_iStarsToRankUp,
                  now = m_axRankData[size_t(i)].m_iStarsToRankUp;
        if (now >= before || now <= 0) continue;  // a free rank is named above
        Log::Error(
            "{}: /m_axRankData/{}: m_iStarsToRankUp is {}, below the {} of the rank before; the table must "
            "rise",
            where, i, now, before);
        ++problems;
    }
    return problems;
}

}  // namespace brisal
