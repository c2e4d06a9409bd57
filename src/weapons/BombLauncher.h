#pragma once
// The ship's bomb launcher, a child of the ship. For now only the set-up the ship calls at each
// life; the weapons module gives it its bombs.

#include "platform/engine/Component.h"

namespace brisal {

class ShipDataWrapper;

class BombLauncher : public Component {
public:
    void Setup(const ShipDataWrapper& /*shipData*/) {}
};

}  // namespace brisal
