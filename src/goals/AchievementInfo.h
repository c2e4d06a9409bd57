#pragma once
// One achievement of the design list: the counter it watches and the value that earns it, with
// the games service's identifier for it.

#include <cstdint>
#include <string>

#include "platform/engine/EnumRange.h"

namespace brisal {

struct AchievementInfo {
    enum class AchievementType {
        UFO_KILL = 0,
        DROP_BOMB = 1,
        DODGE_BUILDING = 2,
        DODGE_TREE = 3,
        DESTROY_GATE = 4,
        DODGE_MISSILE = 5,
        DESTROY_TURRET = 6,
        DESTROY_GENERATORS = 7,
        BUY_SHIP = 8,
        RANK_UP = 9,
        MAX_SHIP_UPGRADE = 10,
    };

    std::string id;
    std::string _androidID;
    std::string description;
    std::int32_t targetValue = 1000;
    AchievementType type = AchievementType::UFO_KILL;
};

template <>
struct EnumRange<AchievementInfo::AchievementType> {
    static constexpr auto first = AchievementInfo::AchievementType::UFO_KILL,
                          last = AchievementInfo::AchievementType::MAX_SHIP_UPGRADE,
                          fallback = AchievementInfo::AchievementType::UFO_KILL;
};

}  // namespace brisal
