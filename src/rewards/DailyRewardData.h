#pragma once
// One day of the daily reward's sequence (design data, set on the screen): coins, or a free gun
// upgrade for the active ship with coins in its place when the gun cannot go further.

#include <cstdint>

#include "platform/engine/EnumRange.h"

namespace brisal {

enum class DailyRewardType { COINS = 0, GUN_UPGRADE = 1 };
template <>
struct EnumRange<DailyRewardType> {
    static constexpr auto first = DailyRewardType::COINS, last = DailyRewardType::GUN_UPGRADE,
                          fallback = DailyRewardType::COINS;
};

struct DailyRewardData {
    DailyRewardType m_eType = DailyRewardType::COINS;
    // The coins given; for a gun upgrade the coins given instead, and the figure its popup shows.
    std::int32_t m_iMetadata = 100;
};

struct DailyRewardsUIConstants {
    static constexpr int MAX_REWARDS = 8;
    static constexpr const char* DATE_FORMAT = "O";
    static constexpr const char* SAVEID_LAST_DAILY_REWARD_TIME = "LastDailyRewardTime";
    static constexpr const char* SAVEID_NEXT_DAILY_REWARD_INDEX = "LastDailyRewardIndex";
};

}  // namespace brisal
