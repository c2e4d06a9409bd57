#pragma once
// Part of the intro scene: starts fetching the world time for the daily reward while the intro plays.

#include "platform/engine/Component.h"

namespace brisal {

class IntroSequence : public Component {
public:
    void OnCreate() override;
};

}  // namespace brisal
