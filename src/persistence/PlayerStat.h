#pragma once
// One lifetime play counter. Every change goes through SetValue, which ignores changes while a
// tutorial runs.

#include <cstdint>

#include "platform/engine/Saturating.h"

namespace brisal {

struct PlayerStat {
    std::int32_t _val = 0;

    std::int32_t Value() const { return _val; }
    void SetValue(std::int32_t value);
    void Add(std::int32_t amount) { SetValue(SaturatingAdd(_val, amount)); }
};

}  // namespace brisal
