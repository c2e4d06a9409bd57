#pragma once
// A level: its id (also the name of its generator template under "LevelGenerators/") and what
// unlocking it costs. The active one is PlayerData's activeLevel.

#include <cstdint>
#include <string>

namespace brisal {

struct LevelSettings {
    std::string generatorName;
    std::int32_t unlockPrice = 0;
    std::int32_t unlockRank = 0;
};

}  // namespace brisal
