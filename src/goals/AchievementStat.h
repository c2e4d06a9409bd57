#pragma once
// One lifetime achievement counter. Changes are ignored while a tutorial runs; each change lets
// the achievements manager check its list.

#include <cstdint>

#include "platform/engine/Saturating.h"

namespace brisal {

struct AchievementStat {
    std::int32_t _val = 0;

    std::int32_t Value() const { return _val; }
    void SetValue(std::int32_t value);
    void Add(std::int32_t amount) { SetValue(SaturatingAdd(_val, amount)); }
};

}  // namespace brisal
