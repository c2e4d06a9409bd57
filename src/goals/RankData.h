#pragma once
// One rank of the rank table: its description and the stars needed to leave it for the next.

#include <cstdint>
#include <string>

namespace brisal {

struct RankData {
    std::string m_sRankDescription;
    std::int32_t m_iStarsToRankUp = 5;
};

}  // namespace brisal
